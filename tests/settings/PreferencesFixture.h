#pragma once

#include "controls/AKCore.h"
#include "core/App.h"
#include "core/Database.h"
#include "settings/GatewayList.h"
#include "settings/winPreferences.h"

#include "testkit/AppFixture.h"

#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <QVariant>

#include <gtest/gtest.h>

// The preferences window on a real database whose first row the application has read, as at a start.
class PreferencesFixture : public AppFixture
{
protected:
    PreferencesFixture() = default;
    explicit PreferencesFixture(const QUrl& serviceBaseUrl) : AppFixture(serviceBaseUrl) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_app.CreateDBprefs());
        ASSERT_TRUE(m_app.settings().load());
    }

    winPreferences& open()
    {
        winPreferences& window = winPreferences::instance(m_app);
        window.Show();
        return window;
    }

    // A control of the open preferences window; fails the test when there is none.
    template <typename T> [[nodiscard]] T& find(const char* name) { return openControl<winPreferences, T>(name); }

    // Replaces a field's text as the user does: everything selected, then typed over.
    void typeInto(const char* name, const QString& text)
    {
        QLineEdit& edit = find<QLineEdit>(name);
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        QTest::keyClicks(&edit, text);
    }

    // Toggles a route's check-box cell with the space key, as the user does.
    void toggleRoute(const char* list, int row)
    {
        GatewayList& view = find<GatewayList>(list);
        view.setCurrentIndex(view.model()->index(row, 0));
        QTest::keyClick(&view, Qt::Key_Space);
    }

    // Whether the window released on close is gone.
    [[nodiscard]] static bool closed()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return winPreferences::existing() == nullptr;
    }

    // The rows of settings, each column's raw value: an invalid QVariant for NULL.
    [[nodiscard]] std::vector<QMap<QString, QVariant>> storedRows()
    {
        std::vector<QMap<QString, QVariant>> result;
        const std::optional<RecordSet> rows = m_app.DBprefs().select(QStringLiteral("SELECT * FROM settings"));
        for (int row = 0; rows && row < rows->RecordCount(); ++row) {
            QMap<QString, QVariant> values;
            for (const QString& column : rows->columns()) {
                if (column != QLatin1String("id"))
                    values.insert(column, rows->value(row, column));
            }
            result.push_back(values);
        }
        return result;
    }

    // Runs the window's moves in the animation kit to their end, moving the fake clock along.
    void finishAnimations()
    {
        AKCore::Kit& kit = AKCore::Kit::of(m_app);
        for (int i = 0; i < 1000 && kit.isRunning(); ++i) {
            m_test.clock.advanceMicroseconds(20000);
            kit.tick();
        }
        EXPECT_FALSE(kit.isRunning());
    }
};
