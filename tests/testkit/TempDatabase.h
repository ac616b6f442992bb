#pragma once

#include "core/Database.h"

#include <QTemporaryDir>

#include <memory>

// A real encrypted database with the program's tables and first rows, made by the program's own code
// in a fresh temporary folder.
class TempDatabase
{
public:
    TempDatabase();
    ~TempDatabase();

    [[nodiscard]] Database& db() { return *m_db; }
    [[nodiscard]] QString path() const { return m_db->path(); }
    [[nodiscard]] QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
};
