#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

class Database;
struct sqlite3;

// What every benchmark shares: the generated data, the bare SQLCipher reading beside the program's, the
// timing through Google Benchmark, and the rows of the one table that scripts/bench prints.
namespace BenchKit {

// The data each benchmark makes for itself.
constexpr int contactCount = 50000;
constexpr int contactGroups = 20;
constexpr int csvLines = 100000;
constexpr int sentCount = 10000;

// Without a platform named, the windows are drawn offscreen, for the program and the bare work alike.
void useOffscreenUnlessSet();

// Contacts in groups 2..groups beside the first, "All Contacts": names with umlauts, each row in a group.
[[nodiscard]] bool fillContacts(Database& db, int contacts = contactCount, int groups = contactGroups);
// Sent messages with every kind of status, some without one.
[[nodiscard]] bool fillSent(Database& db, int messages = sentCount);
// A Windows-1252 file with a header line and lines - 1 contacts: name;first name;company;mobile, CR LF.
[[nodiscard]] QByteArray windows1252Csv(int lines = csvLines);

// Steps a statement with its text values bound to its end, reading every column as text, as the
// program's reading does; the number of rows, or -1 when it cannot be prepared.
int bareRows(sqlite3* db, const char* sql, const std::vector<const char*>& values = {});

// The milliseconds that work takes once.
[[nodiscard]] double milliseconds(const std::function<void()>& work);

// Measurements through Google Benchmark: each work runs a number of repetitions and its median counts,
// since single runs stray on a machine shared with other work.
class Runner
{
public:
    // Takes the command line: "--table=FILE" appends the benchmark's table rows to FILE, the rest goes to
    // Google Benchmark.
    Runner(int& argc, char** argv);

    // A work that times itself: once() returns the milliseconds of one run, or a negative number when the
    // run went wrong.
    void timed(const std::string& name, int repetitions, std::function<double()> once);
    // A work small enough for Google Benchmark to time over as many calls as it takes.
    void micro(const std::string& name, std::function<void()> once);

    // Runs what was registered, in that order; false when a run went wrong.
    bool run();

    // The median of a work in milliseconds; a negative number when it never ran.
    [[nodiscard]] double medianMs(const std::string& name) const;
    // The median of a value a work reported through report(); negative when there is none.
    [[nodiscard]] double medianCounter(const std::string& name, const std::string& counter) const;
    // Lets a timed work report a further value of its run (a memory peak), by the work's name.
    void report(const std::string& name, const std::string& counter, double value);

    [[nodiscard]] const std::string& tableFile() const { return m_tableFile; }

private:
    std::string m_tableFile;
    std::map<std::string, double> m_medianMs;
    std::map<std::string, std::map<std::string, std::vector<double>>> m_reported;
};

enum class Unit
{
    Milliseconds,
    Microseconds,
    Megabytes
};

// What a row has to meet: nothing, a ratio to the bare work at most, or a value below a bound.
struct Target
{
    enum class Kind
    {
        None,
        RatioAtMost,
        Below
    };
    Kind kind = Kind::None;
    double bound = 0;
};

// One line of the table: the program's figure beside the bare work it stands on.
struct Row
{
    std::string work;
    double value = -1;
    std::string bareWork;
    double bare = -1;
    Unit unit = Unit::Milliseconds;
    Target target;
};

// The rows of one benchmark: printed as they come, and appended to the runner's table file.
class Table
{
public:
    explicit Table(const Runner& runner);

    // Adds the row; false when it misses its target.
    bool add(const Row& row);
    // A check of the results besides the times; a failed one makes the benchmark fail.
    bool check(bool ok, const std::string& what);
    [[nodiscard]] bool passed() const { return m_passed; }
    // The exit code of the benchmark.
    [[nodiscard]] int exitCode() const { return m_passed ? 0 : 1; }

private:
    std::string m_file;
    bool m_passed = true;
};

} // namespace BenchKit
