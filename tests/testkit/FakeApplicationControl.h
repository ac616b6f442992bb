#pragma once

#include "platform/ApplicationControl.h"

#include <optional>

// Records a quit instead of ending the test. Like the real one it closes the open windows first.
class FakeApplicationControl : public ApplicationControl
{
public:
    FakeApplicationControl() = default;
    ~FakeApplicationControl() override;

    void quit(int exitCode) override;

    [[nodiscard]] bool quitCalled() const { return m_exitCode.has_value(); }
    [[nodiscard]] std::optional<int> exitCode() const { return m_exitCode; }
    [[nodiscard]] int quitCount() const { return m_count; }

private:
    std::optional<int> m_exitCode;
    int m_count = 0;
};
