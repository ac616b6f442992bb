/*
 * Shows modal message boxes through one helper, runBox, which fixes the text format, parent and
 * default button. The public methods differ in icon and buttons, and the two questions turn the
 * pressed button into a bool.
 */
#include "controls/QtDialogs.h"

#include "platform/LineEnds.h"

#include <QApplication>
#include <QMessageBox>

namespace {

int runBox(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton defaultButton, const QString& title = QString())
{
    // The active window becomes the parent; with none active the box stands alone.
    QMessageBox box(icon, title, LineEnds::toDisplay(text), buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    // Blocks the caller in a nested event loop until the box closes.
    return box.exec();
}

} // namespace

QtDialogs::~QtDialogs() = default;

void QtDialogs::message(const QString& text)
{
    runBox(QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::information(const QString& text)
{
    runBox(QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

// Escape counts as Cancel and so gives false.
bool QtDialogs::askOkCancel(const QString& text, const QString& title)
{
    return runBox(QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, title) ==
           QMessageBox::Ok;
}

// Escape counts as No here, while Enter accepts the default, Yes.
bool QtDialogs::askYesNo(const QString& text)
{
    return runBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

void QtDialogs::beep()
{
    QApplication::beep();
}
