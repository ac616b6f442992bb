#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

class Database;
class QWidget;
struct sqlite3;

// What every benchmark shares: the generated data, the bare SQLCipher reading beside the program's, the
// timing through Google Benchmark, and the rows of the one table that scripts/bench prints.
namespace BenchKit {

// The size a run measures at, from KVELTA_BENCH_SIZE (scripts/bench's argument): the address book a user
// reaches (50,000 contacts, the default) or a large one (1,000,000). Every benchmark makes its data for it.
[[nodiscard]] int size();
[[nodiscard]] bool large();
// The contacts of the address book and of the start: size() itself.
[[nodiscard]] int contactCount();
constexpr int contactGroups = 20;
// The lines of the imported file: 100,000 at the usual size, 1,000,000 at the large one.
[[nodiscard]] int csvLines();
// The sent logs opened: 10,000 and 100,000 messages at the usual size, 1,000,000 at the large one.
[[nodiscard]] std::vector<int> sentCounts();
// A count as the table prints it: "50,000".
[[nodiscard]] std::string count(int n);

// The machine's load average over the last minute.
[[nodiscard]] double load();
// How many threads of the machine are ready to run right now besides the caller's: where they are as many as its
// cores, other programs keep every core busy. The load average follows them only over a minute.
[[nodiscard]] int othersRunning();
// How many of the machine's cores run the same short loop at less than two thirds of the fastest one's speed
// right now: a host that shares its cores with others slows some of them down, which no load average shows, and a
// figure then depends on the core its thread happened to run on.
[[nodiscard]] int slowCores();

// Keeps every core of the machine busy while it lives, as other programs would: one thread per core, each turning a
// loop, so that the machine's load reaches its number of cores. Bounded: the threads stop after at most
// limitSeconds even when this lives on.
class BusyCores
{
public:
    explicit BusyCores(int limitSeconds);
    ~BusyCores();
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

    [[nodiscard]] int threads() const { return static_cast<int>(m_threads.size()); }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// Without a platform named, the windows are drawn offscreen, for the program and the bare work alike.
void useOffscreenUnlessSet();

// The option of a child that measures the program without huge pages, and whether the arguments hold it. Where they
// do, huge pages are turned off for this process (prctl PR_SET_THP_DISABLE) before anything takes memory: the
// program then takes ordinary pages, as where the system offers none.
constexpr const char* noHugePages = "--no-huge-pages";
bool hugePagesOffIfAsked(int argc, char** argv);

// Contacts in groups 2..groups beside the first, "All Contacts": names with umlauts, each row in a group.
[[nodiscard]] bool fillContacts(Database& db, int contacts = contactCount(), int groups = contactGroups);
// Sent messages with every kind of status, some without one.
[[nodiscard]] bool fillSent(Database& db, int messages);
// A Windows-1252 file with a header line and lines - 1 contacts: name;first name;company;mobile, CR LF.
[[nodiscard]] QByteArray windows1252Csv(int lines = csvLines());

// Steps a statement with its text values bound to its end, reading every column as text, as the
// program's reading does; the number of rows, or -1 when it cannot be prepared.
int bareRows(sqlite3* db, const char* sql, const std::vector<const char*>& values = {});

// Starts a child process (this benchmark again, with options of its own) and waits for its end, at most timeoutMs:
// the values of the lines it printed as "name number". Empty when it did not end, or ended with an error.
[[nodiscard]] std::map<std::string, double> childValues(const QString& program, const QStringList& arguments,
                                                        int timeoutMs = 120000);

// The milliseconds that work takes once.
[[nodiscard]] double milliseconds(const std::function<void()>& work);
// The milliseconds from the start of work until the widget has painted after it: work runs, then the event loop
// turns until a paint of the widget has been handled (what the user sees), at most limitMs. Negative when
// nothing was painted in time.
[[nodiscard]] double msUntilPainted(QWidget* widget, const std::function<void()>& work, int limitMs = 60000);

// A figure of the table: the median of a work's runs, how far its runs strayed from each other (their
// coefficient of variation, standard deviation over mean, in percent) and the machine's load average while they ran.
// A plain number converts to a figure with neither known.
struct Figure
{
    Figure(double median = -1) : value(median) {}
    operator double() const { return value; }

    double value = -1;
    double spreadPercent = -1;
    double load = -1;
    // The median of othersRunning() after each run.
    double othersRunning = -1;
};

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
    [[nodiscard]] Figure medianMs(const std::string& name) const;
    // The median of a value a work reported through report(); negative when there is none.
    [[nodiscard]] Figure medianCounter(const std::string& name, const std::string& counter) const;
    // The largest value a work reported through report(), as for medianCounter(): the slowest of its runs.
    [[nodiscard]] Figure slowestCounter(const std::string& name, const std::string& counter) const;
    // Lets a timed work report a further value of its run (a memory peak), by the work's name.
    void report(const std::string& name, const std::string& counter, double value);

    [[nodiscard]] const std::string& tableFile() const { return m_tableFile; }

private:
    std::string m_tableFile;
    // The values a work reported for that counter; null when there are none.
    [[nodiscard]] const std::vector<double>* reported(const std::string& name, const std::string& counter) const;
    // A figure from those values: their median, or their largest.
    [[nodiscard]] Figure figureOf(const std::string& name, const std::vector<double>& values, bool slowest) const;

    std::map<std::string, double> m_medianMs;
    // The coefficient of variation that Google Benchmark gives a work it timed over many calls.
    std::map<std::string, double> m_spreadPercent;
    // Each run's milliseconds of a timed work, and the load average after each run of a work.
    std::map<std::string, std::vector<double>> m_runMs;
    std::map<std::string, std::vector<double>> m_loads;
    std::map<std::string, std::vector<double>> m_othersRunning;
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
    Figure value;
    std::string bareWork;
    Figure bare;
    Unit unit = Unit::Milliseconds;
    Target target;
};

// The rows of one benchmark: printed as they come, and appended to the runner's table file.
class Table
{
public:
    explicit Table(const Runner& runner);

    // Adds the row; false when it misses its target. A row that misses it says how many cores the host slowed, the
    // load while its work ran where that reached the machine's cores (other programs then took cores from it), and
    // why, where the benchmark knows what the work does beyond its bare work that costs it then.
    bool add(const Row& row, const std::string& why = {});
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
