#pragma once

#include <QString>

// One row of the table addressbook. Every column but id is text; an unset column reads as "".
struct Contact
{
    qint64 id = 0;
    QString name;
    QString first_name;
    QString company;
    QString phone;
};
