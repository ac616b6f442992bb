/*
 * Ends the Qt application, closing its windows before the event loop is left.
 */
#pragma once

#include "platform/ApplicationControl.h"

class QtApplicationControl : public ApplicationControl
{
public:
    QtApplicationControl() = default;
    ~QtApplicationControl() override;

    void quit(int exitCode) override;

private:
    bool m_quitting = false;
};
