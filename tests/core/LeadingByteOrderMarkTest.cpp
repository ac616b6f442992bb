/*
 * Checks that a U+FEFF at the start of a text survives decoding from UTF-8 and the way into the
 * database and back. The first test decodes in memory. The second sends one marked text through
 * contacts, receivers, sent messages and templates, each path held in a function that stores and
 * then reads. Each path gets a fresh database, so exactly one row is expected back and nothing
 * left by another path can stand in for it.
 */
#include "core/Contact.h"
#include "core/ContactStore.h"
#include "core/MessageTemplates.h"
#include "core/SentMessages.h"
#include "core/Utf8Bytes.h"

#include "testkit/TempDatabase.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <functional>

namespace {

// One UTF-16 unit but three bytes in UTF-8 (EF BB BF): the mark followed by "Anna" is 5 characters
// and 7 bytes.
const QString mark(1, QChar(0xFEFF));

TEST(LeadingByteOrderMark, BytesBecomeTextCharacterForCharacter)
{
    struct Case
    {
        const char* name;
        QString text;
    };
    // A decoder that drops one leading mark, as QString::fromUtf8 does, would turn two marks into
    // one and a lone mark into nothing. A null and an empty QString compare equal, so the first
    // case does not tell them apart.
    const Case cases[] = {
        {"empty", QString()},
        {"plain", QStringLiteral("Anna")},
        {"a mark first", mark + QStringLiteral("Anna")},
        {"two marks first", mark + mark + QStringLiteral("Anna")},
        {"a mark alone", mark},
        {"a mark inside", QStringLiteral("An") + mark + QStringLiteral("na")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8Bytes::toText(c.text.toUtf8()), c.text);
    }
}

// Whatever a user stores comes back as it was, a U+FEFF at its start too: a text read and written back (a contact
// whose other cell is edited, a template list saved again) would otherwise lose it.
TEST(LeadingByteOrderMark, EveryStoredTextKeepsIt)
{
    const QString text = mark + QStringLiteral("Anna");
    struct Case
    {
        const char* name;
        // Gives the text as read back. A failed step or an unexpected number of rows gives an
        // empty string, which differs from the marked text and so fails the one comparison at the
        // end.
        std::function<QString(Database&)> storeAndRead;
    };
    const Case cases[] = {
        {"a contact in its group's list",
         [&](Database& db) {
             ContactStore store(db);
             const std::optional<qint64> id = store.add(ContactStore::allContacts());
             if (!id || !store.save(Contact{*id, text, {}, {}, QStringLiteral("0049111")}))
                 return QString();
             const ContactRows rows = store.list(ContactStore::allContacts());
             return rows.size() == 1 ? rows.contact(0).name : QString();
         }},
        {"a contact read by its id",
         [&](Database& db) {
             ContactStore store(db);
             const std::optional<qint64> id = store.add(ContactStore::allContacts());
             if (!id || !store.save(Contact{*id, {}, text, {}, QStringLiteral("0049111")}))
                 return QString();
             const std::optional<ContactRows> found = store.find(*id);
             return found && found->size() == 1 ? found->contact(0).first_name : QString();
         }},
        {"a receiver of the main window's list",
         [&](Database& db) {
             ContactStore store(db);
             const std::optional<qint64> id = store.add(ContactStore::allContacts());
             if (!id || !store.save(Contact{*id, text, {}, {}, QStringLiteral("0049111")}))
                 return QString();
             // A row of the receiver box: the name, " #", the number and "#".
             const ReceiverRows receivers = store.receivers();
             // " #0049111#" is 1 + 1 + 7 + 1 = 10 characters, so cutting ten off leaves the name.
             // A number of another length above needs another count here.
             return receivers.size() == 1 ? receivers.text(0).chopped(10) : QString();
         }},
        {"a sent message",
         [&](Database& db) {
             SentMessages sent(db);
             if (!sent.append(QDateTime::currentDateTime(),
                              {QStringLiteral("1"), QStringLiteral("0049111"), text, QStringLiteral("7")}))
                 return QString();
             const std::optional<SentRows> rows = sent.newestFirst();
             return rows && rows->size() == 1 ? rows->message(0).text() : QString();
         }},
        {"a template",
         [&](Database& db) {
             MessageTemplates templates(db);
             if (!templates.save({text}))
                 return QString();
             const std::optional<QStringList> loaded = templates.load();
             return loaded && loaded->size() == 1 ? loaded->first() : QString();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase temp;
        EXPECT_EQ(c.storeAndRead(temp.db()), text);
    }
}

} // namespace
