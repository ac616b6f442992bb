#pragma once

#include "platform/FileDialogs.h"

#include <deque>
#include <vector>

// Records each dialog's request and answers with a queued path (empty for Cancel). A dialog without
// a queued answer fails the test.
class FakeFileDialogs : public FileDialogs
{
public:
    FakeFileDialogs() = default;
    ~FakeFileDialogs() override;

    [[nodiscard]] QString saveFile(const FileDialogRequest& request) override;
    [[nodiscard]] QString openFile(const FileDialogRequest& request) override;

    void answer(const QString& path) { m_answers.push_back(path); }
    [[nodiscard]] const std::vector<FileDialogRequest>& requests() const { return m_requests; }

private:
    QString next(const FileDialogRequest& request);

    std::deque<QString> m_answers;
    std::vector<FileDialogRequest> m_requests;
};
