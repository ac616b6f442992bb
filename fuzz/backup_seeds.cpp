// Writes the seed corpus of the backup target: databases made by the program's own code, of each version and
// with what a crafted backup may add, as the plain pages that the target encrypts again.
//
//   build/fuzz/fuzz/backup_seeds fuzz/corpus/backup_check

#include "CipherPages.h"

#include "core/Database.h"
#include "core/DatabaseSchema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// One corpus file to be made: make() builds a database from it, and main() stores that database's
// plain pages.
struct Seed
{
    // Serves as the file name both in the work folder and in the corpus, so it must be unique and
    // valid as a file name.
    const char* name;
    // The version whose tables the file gets: "2.00" the current ones with their first rows.
    const char* version;
    std::vector<const char*> statements;
};

// Rows for the seeds with the current tables. The last statement is an UPDATE, so it has an effect
// only if the schema's first rows already include one in settings. The literals must stay UTF-8,
// because make() decodes them as such.
const char* const someRows[] = {
    "INSERT INTO addressbook (first_name, name, company, phone, group_id) VALUES "
    "('Jürgen', 'Müller', 'ACME', '0171 1234567', '1')",
    "INSERT INTO drafts (draft) VALUES ('Bin gleich da' || char(13) || 'Bis dann')",
    "INSERT INTO sent (date, time, gateway, receiver, text, status, status_id, status_time) VALUES "
    "('01.02.2024', '12:00', '3', '0049171', 'Hallo', '100', '4711', '01.02.24 12:01')",
    "UPDATE settings SET appkey = 'KEY', sender = 'Kvelta', user_password = 'geheim'",
};

// The list of seeds; main() handles them in this order and stops at the first that fails.
std::vector<Seed> seeds()
{
    std::vector<const char*> rows(std::begin(someRows), std::end(someRows));
    // Puts the common rows before a seed's own statements, so these find filled tables:
    // "no-version" drops its table only after all the rows are in.
    auto with = [&](std::vector<const char*> more) {
        std::vector<const char*> all = rows;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    return {
        {"current", "2.00", rows},
        {"first-version",
         "1.00",
         {"INSERT INTO addressbook (name, phone) VALUES ('A', '0171')", "INSERT INTO settings (appkey) VALUES ('K')",
          "INSERT INTO version (db_version) VALUES ('1.00')"}},
        {"version-1.20",
         "1.20",
         {"INSERT INTO settings (appkey, user_password) VALUES ('K', 'geheim')",
          "INSERT INTO sent (text) VALUES (x'0001626c6f62')", "INSERT INTO version (db_version) VALUES ('1.20')"}},
        {"hostile-extras", "2.00",
         with({"CREATE TRIGGER t AFTER INSERT ON settings BEGIN DELETE FROM addressbook; END",
               "CREATE VIEW v AS SELECT * FROM settings", "CREATE TABLE stranger (x)",
               "CREATE INDEX i ON addressbook (name)", "INSERT INTO stranger VALUES (randomblob(100))"})},
        {"hostile-columns", "2.00",
         with({"ALTER TABLE settings ADD extra varchar", "ALTER TABLE settings ADD \"quoted \"\" name\" varchar"})},
        {"odd-version", "2.00",
         with({"UPDATE version SET db_version = '99999999999999999999.5e300'",
               "INSERT INTO version (db_version) VALUES (NULL)"})},
        {"no-version", "2.00", with({"DROP TABLE version"})},
        {"sequence-odd", "2.00",
         with({"UPDATE sqlite_sequence SET seq = 'x' WHERE name = 'settings'",
               "INSERT INTO sqlite_sequence (name, seq) VALUES ('nothing', 9223372036854775807)"})},
        {"semicolon-statement", "2.00",
         with({"PRAGMA writable_schema = ON",
               "UPDATE sqlite_master SET sql = sql || '; DROP TABLE x' WHERE name = 'drafts'"})},
        {"many-contacts", "2.00",
         with({"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
               "INSERT INTO addressbook (name, phone, group_id) SELECT 'Name ' || i, '0171' || i, '1' FROM n"})},
        {"empty", "", {}},
    };
}

// Builds one seed's database at path and gives false at the first step that fails. The connection
// is local, so it is gone before main() reads the file.
bool make(const QString& path, const Seed& seed)
{
    // The key must be rawKey(), since decrypt() reads only files written with it.
    Database db(path, CipherPages::rawKey());
    if (!db.create())
        return false;
    const QString version = QString::fromLatin1(seed.version);
    // Three cases: "2.00" gets tables and first rows, an older version such as "1.20" gets tables
    // only and inserts its own version row, and an empty version gets no tables at all.
    if (version == QLatin1String("2.00")) {
        if (!DatabaseSchema::create(db, QStringLiteral("All Contacts"), version))
            return false;
    } else if (!version.isEmpty() && !DatabaseSchema::createTables(db, version, QStringLiteral("2.00"))) {
        return false;
    }
    for (const char* sql : seed.statements) {
        if (!db.execute(QString::fromUtf8(sql))) {
            std::fprintf(stderr, "%s: %s\n", sql, db.lastErrorMessage().toUtf8().constData());
            return false;
        }
    }
    return true;
}

} // namespace

// Takes each seed through make, decrypt and a trial encryption before writing it. Returns 2 for
// wrong arguments, 1 for the first failure and 0 when all seeds are written. The corpus folder
// must exist, as opening a file does not create it.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const QDir corpus(QFile::decodeName(argv[1]));
    // Holds the encrypted databases and is removed on every return, so only plain pages reach the
    // corpus.
    QTemporaryDir work;
    for (const Seed& seed : seeds()) {
        const QString path = QDir(work.path()).filePath(QString::fromLatin1(seed.name));
        if (!make(path, seed)) {
            std::fprintf(stderr, "cannot make %s\n", seed.name);
            return 1;
        }
        QFile file(path);
        QFile out(corpus.filePath(QString::fromLatin1(seed.name)));
        // Truncating lets a new run replace a longer seed of the same name without leaving its
        // tail.
        if (!file.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        const QByteArray encrypted = file.readAll();
        const QByteArray plain = CipherPages::decrypt(encrypted);
        // The round trip must give the file back, or the target would test other files than these.
        const QByteArray again = CipherPages::encrypt(plain);
        // The first 16 bytes are left out: encrypt() takes the plain header there as the salt,
        // while the original file has its own. A file of less than one page, as a database without
        // tables may be, has no encrypted page to compare.
        if (plain.size() >= CipherPages::pageSize && again.mid(16) != encrypted.mid(16)) {
            // Only the IVs differ (they are random in SQLCipher): compare the pages decrypted again.
            if (CipherPages::decrypt(again) != plain) {
                std::fprintf(stderr, "%s does not survive encryption\n", seed.name);
                return 1;
            }
        }
        out.write(plain);
    }
    return 0;
}
