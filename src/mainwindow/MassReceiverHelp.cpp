/*
 * Puts together the German help text for entering several receivers: an instruction followed by
 * one example for each of the three separators.
 */
#include "mainwindow/MassReceiverHelp.h"

#include <QStringList>

QString massReceiverHelp()
{
    // Each entry is one line of the message, and the empty QString() entries become the blank
    // lines that set the examples apart. A new example needs its own empty entry before it.
    return QStringList{
        QStringLiteral("Hier können Sie SMS an mehrere Empfänger gleichzeit schicken. Tragen Sie dazu die "
                       "Handynummern in das vorgesehene Empfangsfeld ein. Sie können die Nummern mit Leerzeichen, "
                       "Strichpunkt (;) oder Zeilenumbruch (eine Rufnummer pro Zeile) trennen."),
        QString(),
        QStringLiteral("Beispiel mit Leerzeichen:"),
        QStringLiteral("0049111222333 0049222333444 0049333444555"),
        QString(),
        QStringLiteral("Beispiel mit Semikolon (Strichpunkt - ;):"),
        QStringLiteral("0049111222333;0049222333444;0049333444555"),
        QString(),
        QStringLiteral("Beispiel mit Zeilenumbruch:"),
        QStringLiteral("0049111222333"),
        QStringLiteral("0049222333444"),
        QStringLiteral("0049333444555"),
    }
        .join(QLatin1Char('\n'));
}
