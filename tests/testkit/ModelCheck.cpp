#include "testkit/ModelCheck.h"

#include <QAbstractItemModelTester>
#include <QtGlobal>

#include <cstring>

namespace {

// The tester reports a broken rule as a warning of this category when told to warn rather than fail.
constexpr const char* testerCategory = "qt.modeltest";

QStringList* g_failures = nullptr;
QtMessageHandler g_previous = nullptr;

void keepTesterWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_failures && type == QtWarningMsg && context.category && std::strcmp(context.category, testerCategory) == 0) {
        g_failures->append(text);
        return;
    }
    if (g_previous)
        g_previous(type, context, text);
}

} // namespace

ModelCheck::ModelCheck(QAbstractItemModel* model)
{
    Q_ASSERT(!g_failures);
    g_failures = &m_failures;
    g_previous = qInstallMessageHandler(keepTesterWarnings);
    m_tester =
        std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
}

ModelCheck::~ModelCheck()
{
    m_tester.reset();
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    g_failures = nullptr;
}
