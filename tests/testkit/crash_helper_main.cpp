// Does one kind of database work over and over until a test kills it (testkit/CrashHelper.h):
//   crash-helper <work> <folder>
// A small program of its own, so that the many starts of a crash test stay quick.
#include "core/BackupCheck.h"
#include "testkit/CrashHelper.h"

int main(int argc, char** argv)
{
    // A restore checks its backup through this executable, as the program does through its own.
    if (const std::optional<int> checked = BackupCheck::runIfRequested(argc, argv))
        return *checked;
    return CrashHelper::run(argc, argv);
}
