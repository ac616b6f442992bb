/*
 * Creates the database file and then its schema; a failed step fails the test through EXPECT but
 * does not stop it.
 */
#include "testkit/TempDatabase.h"

#include "core/App.h"
#include "core/DatabaseSchema.h"
#include "core/VersionText.h"

#include "BuildSettings.h"

#include <QDir>

#include <gtest/gtest.h>

// m_dir is declared before m_db, so the folder outlasts the database in it.
TempDatabase::TempDatabase()
    : m_db(std::make_unique<Database>(QDir(m_dir.path()).filePath(QStringLiteral("net.kvelta.pref")),
                                      Passphrase(BuildSettings::DatabaseKey)))
{
    EXPECT_TRUE(m_db->create()) << m_db->lastErrorMessage().toStdString();
    EXPECT_TRUE(DatabaseSchema::create(*m_db, App::dbMyContacts(), VersionText()))
        << m_db->lastErrorMessage().toStdString();
}

TempDatabase::~TempDatabase() = default;
