/*
 * Saving and opening share one queue of paths, so answers must be queued in the order the dialogs
 * come, whichever kind they are.
 */
#include "testkit/FakeFileDialogs.h"

#include <gtest/gtest.h>

FakeFileDialogs::~FakeFileDialogs()
{
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " queued file answer(s) were never asked for";
}

QString FakeFileDialogs::saveFile(const FileDialogRequest& request)
{
    return next(request);
}

QString FakeFileDialogs::openFile(const FileDialogRequest& request)
{
    return next(request);
}

QString FakeFileDialogs::next(const FileDialogRequest& request)
{
    m_requests.push_back(request);
    // The empty path reads as Cancel, so the caller goes on after the failure.
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << request.title.toStdString();
        return {};
    }
    QString path = m_answers.front();
    m_answers.pop_front();
    return path;
}
