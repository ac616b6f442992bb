#pragma once

#include <QByteArray>

#include <utility>

// The passphrase that the program's database files are encrypted with (the build's DatabaseKey). SQLCipher derives
// the key of each file from it and the salt at the start of that file: it opens every file the program writes, and
// every new file is made with it. A RawKey is another kind of key, and no Passphrase is made from one.
class Passphrase
{
public:
    explicit Passphrase(QByteArray text) : m_text(std::move(text)) {}

    [[nodiscard]] const QByteArray& bytes() const { return m_text; }

private:
    QByteArray m_text;
};
