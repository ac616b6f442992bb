// Times the refill of the receiver box from an address book of 50,000 contacts (target: under 200 ms).
#include "core/Database.h"
#include "mainwindow/AddressbookReceivers.h"
#include "mainwindow/ReceiverBox.h"

#include "testkit/TempDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

namespace {

constexpr int contacts = 50000;
constexpr int runs = 5;

bool fill(Database& db)
{
    if (!db.begin())
        return false;
    for (int i = 0; i < contacts; ++i) {
        const QString number = QStringLiteral("0049%1").arg(151000000 + i);
        if (!db.execute(QStringLiteral("INSERT INTO addressbook (first_name, name, company, phone, group_id) "
                                       "VALUES (?,?,?,?,?)"),
                        {QStringLiteral("Vorname %1").arg(i), QStringLiteral("Nachname %1").arg(i % 7919),
                         QStringLiteral("Firma"), number, QStringLiteral("1")}))
            return false;
    }
    return db.commit();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    TempDatabase database;
    if (!fill(database.db())) {
        std::fprintf(stderr, "could not fill the address book: %s\n", qPrintable(database.db().lastErrorMessage()));
        return 1;
    }

    QComboBox box;
    ReceiverBox::prepare(box);
    box.setGeometry(20, 20, 269, 20);
    box.show();
    box.lineEdit()->setText(QStringLiteral("0049151"));

    qint64 slowest = 0;
    qint64 total = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        ReceiverBox::setRows(box, AddressbookReceivers::read(database.db()));
        QApplication::processEvents();
        const qint64 elapsed = timer.elapsed();
        slowest = qMax(slowest, elapsed);
        total += elapsed;
        std::printf("refill %d: %lld ms, %d rows\n", run + 1, static_cast<long long>(elapsed), box.count());
    }
    std::printf("ReadAddressbook with %d contacts: average %lld ms, slowest %lld ms (target under 200 ms)\n", contacts,
                static_cast<long long>(total / runs), static_cast<long long>(slowest));
    QElapsedTimer popup;
    popup.start();
    box.showPopup();
    QApplication::processEvents();
    std::printf("opening the list: %lld ms\n", static_cast<long long>(popup.elapsed()));
    box.hidePopup();
    // Completion filters every row on each key.
    box.lineEdit()->clear();
    QApplication::setActiveWindow(&box);
    box.setFocus();
    QApplication::processEvents();
    QElapsedTimer typing;
    typing.start();
    QTest::keyClicks(box.lineEdit(), QStringLiteral("Nachname 79"));
    std::printf("typing 11 keys with completion: %lld ms, completed to \"%s\"\n",
                static_cast<long long>(typing.elapsed()), qPrintable(box.currentText()));
    return box.count() == contacts && box.currentText().startsWith(QLatin1String("Nachname 79")) ? 0 : 1;
}
