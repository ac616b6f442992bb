#pragma once

#include <QStringList>

#include <memory>

class QAbstractItemModel;
class QAbstractItemModelTester;

// Runs Qt's QAbstractItemModelTester on a model for as long as it lives and keeps the text of every rule the
// model breaks, instead of ending the test program at the first one.
class ModelCheck
{
public:
    explicit ModelCheck(QAbstractItemModel* model);
    ~ModelCheck();

    [[nodiscard]] QStringList failures() const { return m_failures; }

private:
    QStringList m_failures;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};
