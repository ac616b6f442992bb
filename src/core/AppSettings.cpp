/*
 * Copies one settings record into AppSettings by walking a table that pairs column names with
 * pointers to members. The values stay text; flagIsOn() turns one into a bool where a caller needs
 * it.
 */
#include "core/AppSettings.h"

#include "core/RecordSet.h"

const std::vector<AppSettings::Column>& AppSettings::columns()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The pairs decide what read() fills: "send_number" goes to Sender_Number, "sender" to
    // Sender.
    static const std::vector<Column> list = {
        {"appkey", &AppSettings::AppKey},
        {"send_number", &AppSettings::Sender_Number},
        {"sender", &AppSettings::Sender},
        {"search_updates", &AppSettings::search_updates},
        {"show_assistant", &AppSettings::ShowAssistant},
        {"user_password", &AppSettings::UserPassword},
        {"admin_password", &AppSettings::AdminPassword},
        {"use_gateway1", &AppSettings::use_gateway1},
        {"use_gateway2", &AppSettings::use_gateway2},
        {"use_gateway3", &AppSettings::use_gateway3},
        {"use_gateway4", &AppSettings::use_gateway4},
        {"use_gateway10", &AppSettings::use_gateway10},
        {"use_gateway11", &AppSettings::use_gateway11},
        {"use_gateway20", &AppSettings::use_gateway20},
        {"use_gateway21", &AppSettings::use_gateway21},
        {"drafts_admin", &AppSettings::drafts_admin},
        {"disable_text", &AppSettings::disable_text},
        {"use_growl", &AppSettings::use_growl},
    };
    return list;
}

void AppSettings::read(const RecordSet& records, int row)
{
    for (const Column& column : columns())
        this->*column.property = records.Field(row, QString::fromLatin1(column.name));
}

bool flagIsOn(const QString& flag)
{
    return flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
