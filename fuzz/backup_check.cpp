// The check that a restore runs on a chosen file, on any bytes: the file is opened, checked, and its tables
// copied into a new file, which must then hold the program's tables and nothing else. The program runs this in
// a process of its own; here the same work runs in-process, so that every crash, leak or undefined behaviour of
// the program's own code shows.
//
// The fuzzer's bytes are the plain pages, which the target encrypts as SQLCipher does (CipherPages): a backup is
// encrypted with the key built into the program, so a crafted file may hold any pages at all, while fuzzed
// encrypted bytes would never pass the cipher's check of each page. The key is given as it is, which spares the
// slow derivation from a passphrase and changes nothing else.

#include "CipherPages.h"
#include "FuzzText.h"

#include "core/BackupCheck.h"
#include "core/Database.h"
#include "core/DatabaseSchema.h"

#include <QDir>
#include <QFile>

namespace {

using FuzzText::check;

void removeDatabase(const QString& path)
{
    for (const QString& suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

// What the restore checks before it puts the built file in place.
void checkBuilt(const QString& path)
{
    Database built(path, CipherPages::rawKey());
    check(built.connect(), "the built file does not open", built.lastErrorMessage());
    const std::optional<RecordSet> intact = built.select(QStringLiteral("PRAGMA integrity_check"));
    check(intact && intact->RecordCount() == 1 && intact->Field(0, 0) == QLatin1String("ok"),
          "the built file is damaged");
    const std::optional<RecordSet> made = built.select(QStringLiteral("SELECT type, name FROM sqlite_master"));
    check(made.has_value(), "the built file lists no tables");
    QStringList allowed = DatabaseSchema::tableNames();
    allowed.append(QStringLiteral("sqlite_sequence"));
    for (int row = 0; row < made->RecordCount(); ++row) {
        const QString name = made->Field(row, QStringLiteral("name"));
        check(made->Field(row, QStringLiteral("type")) == QLatin1String("table") && allowed.contains(name),
              "the built file holds more than the program's tables", name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString backupFile = QDir(FuzzText::scratchFolder()).filePath(QStringLiteral("backup.pref"));
    const QString newFile = QDir(FuzzText::scratchFolder()).filePath(QStringLiteral("restored.pref"));
    removeDatabase(backupFile);
    removeDatabase(newFile);
    {
        QFile file(backupFile);
        check(file.open(QIODevice::WriteOnly), "cannot write the backup file");
        const QByteArray bytes =
            CipherPages::encrypt(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        check(file.write(bytes) == bytes.size(), "cannot write the backup file");
        // The restore hands the check an empty new file beside the live database.
        QFile built(newFile);
        check(built.open(QIODevice::WriteOnly), "cannot make the new file");
    }
    const std::optional<QString> refusal = BackupCheck::copyChecked(backupFile, newFile, CipherPages::rawKey());
    check(!refusal || !refusal->isEmpty(), "a refusal without a reason");
    if (!refusal)
        checkBuilt(newFile);
    return 0;
}
