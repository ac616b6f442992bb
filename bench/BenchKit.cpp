/*
 * Fills test databases, times pieces of work and judges the times in a table. Works are registered
 * with a Runner, run() executes them through Google Benchmark, and after that the medians and
 * reported counters can be asked for and handed to a Table, which compares each with its bare
 * counterpart and remembers whether all passed. Work that needs a fresh process goes through
 * childValues(), which reads "name number" lines from the child's output. A negative time stands
 * for a failed or absent measurement throughout, and turns into "-" and a failed row.
 */
#include "BenchKit.h"

#include "core/Database.h"
#include "core/Statement.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>

namespace BenchKit {

namespace {

const char* const surnames[] = {"Maier", "Schmidt", "Müller", "Weber", "Wagner",  "Becker", "Hoffmann", "Schulz",
                                "Koch",  "Richter", "Klein",  "Wolf",  "Neumann", "Marx",   "Braun",    "Zimmermann"};
// David is the only entry with a "v", and neither the surnames nor the company texts of
// fillContacts() have one. A search for "v" thus finds the contacts with i % 10 == 3, a tenth;
// changing these lists changes what the searches match.
const char* const firstNames[] = {"Anna", "Ben", "Clara", "David", "Emma", "Felix", "Greta", "Hannah", "Jonas", "Mia"};

// Takes a copy because it sorts. For an even number of values it gives the upper of the two middle
// ones: 1, 2, 3, 4 gives 3.
double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The standard deviation over the mean, in percent; negative for fewer than two values.
double variationPercent(const std::vector<double>& values)
{
    if (values.size() < 2)
        return -1;
    double sum = 0;
    for (const double v : values)
        sum += v;
    const double mean = sum / static_cast<double>(values.size());
    double squares = 0;
    for (const double v : values)
        squares += (v - mean) * (v - mean);
    // Divides by one less than the number of values, hence the two values needed above. For 9 and
    // 11 the mean is 10, the squares add up to 2, the deviation is 1.41 and the result 14.1
    // percent.
    const double deviation = std::sqrt(squares / static_cast<double>(values.size() - 1));
    return mean > 0 ? deviation / mean * 100.0 : -1;
}

// Keeps the median of every work as Google Benchmark reports it, and shows its usual output.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    // Both maps belong to the caller and are filled while the benchmarks run, so they must outlive
    // the reporter.
    CollectingReporter(std::map<std::string, double>& medians, std::map<std::string, double>& spreads)
        : m_medians(medians), m_spreads(spreads)
    {
    }

    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            // A work run once has no aggregates, so its single run serves as the median; a
            // repeated work is taken from its "median" aggregate alone.
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool medianOfMany = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "cv")
                m_spreads[run.run_name.function_name] = run.GetAdjustedRealTime() * 100.0;
            if (run.error_occurred || !(single || medianOfMany))
                continue;
            // The adjusted time is in the run's own unit and the multiplier is that unit's count
            // per second: 250 us / 1,000,000 is 0.00025 s, stored as 0.25 ms.
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            m_medians[run.run_name.function_name] = seconds * 1000.0;
        }
        ConsoleReporter::ReportRuns(reports);
    }

private:
    std::map<std::string, double>& m_medians;
    std::map<std::string, double>& m_spreads;
};

const char* unitText(Unit unit)
{
    switch (unit) {
    case Unit::Milliseconds:
        return "ms";
    case Unit::Microseconds:
        return "us";
    case Unit::Megabytes:
        return "MB";
    }
    return "";
}

// Small values keep two decimals and larger ones one: 9.5 gives "9.50 ms", 12.34 gives "12.3 ms".
std::string figure(double value, Unit unit)
{
    if (value < 0)
        return "-";
    char text[64];
    std::snprintf(text, sizeof text, value < 10 ? "%.2f %s" : "%.1f %s", value, unitText(unit));
    return text;
}

// Notes the paints of one widget.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintWatch() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            painted = true;
        // False lets the event go on to the widget; true would swallow the very paint being waited
        // for.
        return false;
    }
    bool painted = false;

private:
    // Becomes null if the watched work destroys the widget, so that the destructor does not touch
    // a dead one.
    QPointer<QWidget> m_widget;
};

} // namespace

int size()
{
    // The environment is read at the first call only, so every later caller in the process sees
    // the same size. An unset, unreadable, zero or negative value gives 50000.
    static const int chosen = [] {
        bool ok = false;
        const int n = qEnvironmentVariableIntValue("KVELTA_BENCH_SIZE", &ok);
        return ok && n > 0 ? n : 50000;
    }();
    return chosen;
}

bool large()
{
    return size() >= 1000000;
}

int contactCount()
{
    return size();
}

int csvLines()
{
    return large() ? 1000000 : 100000;
}

std::vector<int> sentCounts()
{
    if (large())
        return {1000000};
    return {10000, 100000};
}

// Puts a comma wherever the digits still to come are a multiple of three: for 50000 that is at i =
// 2, with three left, giving "50,000".
std::string count(int n)
{
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// The first field of the file is the average over the last minute, so it lags behind short runs;
// othersRunning() gives the momentary picture. An unreadable file counts as no load.
double load()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readLine().split(' ').value(0).toDouble();
}

int othersRunning()
{
    QFile file(QStringLiteral("/proc/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The caller's own thread is one of those running.
    for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
        // The prefix is 14 characters long with its space, and the number follows it. The loop
        // above ends on an empty line instead of asking atEnd(), since files under /proc report a
        // size of 0.
        if (line.startsWith("procs_running "))
            return std::max(0, line.mid(14).trimmed().toInt() - 1);
    }
    return 0;
}

// Pins one thread to each core, times the same loop on all of them and counts the cores that took
// over one and a half times as long as the fastest. It keeps the whole machine busy meanwhile, so
// it must not run beside work being timed.
int slowCores()
{
    // Every core runs the loop at the same time, for about a twentieth of a second on a core at full speed: a
    // host shares a core in slices that a shorter loop may fall between.
    const int cores = QThread::idealThreadCount();
    // Each thread writes only its own slot, so no lock is needed. A slot left at 0 means the core
    // was not measured.
    std::vector<double> ms(static_cast<size_t>(cores), 0);
    std::vector<std::thread> probes;
    for (int core = 0; core < cores; ++core) {
        probes.emplace_back([&ms, core] {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(core, &set);
            if (pthread_setaffinity_np(pthread_self(), sizeof set, &set) != 0)
                return;
            QElapsedTimer timer;
            timer.start();
            // Volatile forces every addition to be carried out; otherwise the compiler could drop
            // the loop and there would be nothing to time.
            volatile std::uint64_t sum = 0;
            for (std::uint64_t i = 0; i < 100'000'000; ++i)
                sum = sum + i * i;
            ms[static_cast<size_t>(core)] = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        });
    }
    for (std::thread& probe : probes)
        probe.join();
    // A core this process may not run on was not measured.
    double fastest = 0;
    for (const double m : ms) {
        if (m > 0 && (fastest == 0 || m < fastest))
            fastest = m;
    }
    // With 50, 52 and 90 ms the bound is 75, so one core counts as slowed. Unmeasured cores stay
    // at 0 and are not counted, and if none was measured the result is 0.
    return static_cast<int>(std::count_if(ms.begin(), ms.end(), [fastest](double m) { return m > fastest * 1.5; }));
}

// Occupies the cores with one spinning thread each until the object is destroyed or the limit
// passes, so that work can be timed on a busy machine.
BusyCores::BusyCores(int limitSeconds)
{
    // One deadline, fixed before the first thread starts, is shared by all, so they give up
    // together even if the object lives on.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    for (int core = 0; core < QThread::idealThreadCount(); ++core) {
        m_threads.emplace_back([this, until] {
            volatile std::uint64_t sum = 0;
            // The flag and the clock are looked at once per million additions, which keeps the
            // thread computing and still lets the destructor return soon. Relaxed order is enough,
            // as the flag guards no other data.
            while (!m_stop.load(std::memory_order_relaxed) && std::chrono::steady_clock::now() < until) {
                for (std::uint64_t i = 0; i < 1'000'000; ++i)
                    sum = sum + i * i;
            }
        });
    }
}

BusyCores::~BusyCores()
{
    // Must be set before joining, or the joins would last until the deadline.
    m_stop = true;
    for (std::thread& thread : m_threads)
        thread.join();
}

// Returns true only if the option was given and the kernel accepted the setting; false covers both
// not asked and refused. The setting holds for the whole process, so it belongs before the memory
// to be measured is touched.
bool hugePagesOffIfAsked(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], noHugePages) == 0)
            return prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) == 0;
    }
    return false;
}

// Has to run before the application object is made, because Qt chooses its platform plugin there.
// A platform chosen by the user is kept.
void useOffscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool fillContacts(Database& db, int contacts, int groups)
{
    // One transaction around all rows: otherwise SQLite would commit every insert on its own,
    // which takes far longer with many contacts.
    if (!db.begin())
        return false;
    // Adds one group fewer than asked for, while the contacts below use ids 1 to groups. This
    // relies on group 1 being there already and on the new ids following it, as in a fresh
    // database.
    for (int g = 2; g <= groups; ++g) {
        if (!db.execute(QStringLiteral("INSERT INTO groups (group_name) VALUES (?)"),
                        {QStringLiteral("Gruppe %1").arg(g)}))
            return false;
    }
    Statement insert(db.handle(), QStringLiteral("INSERT INTO addressbook (first_name, name, company, phone, group_id) "
                                                 "VALUES (?,?,?,?,?)"));
    for (int i = 0; i < contacts; ++i) {
        // The two remainders run at different lengths, so a full name comes back only after 16 *
        // 997 = 15952 contacts: contact 1000 is Koch3, and so is contact 16952. At the default
        // size there are equal names, which makes the order among them matter to a sorted list.
        const QString name = QString::fromUtf8(surnames[i % std::size(surnames)]) + QString::number(i % 997);
        // The statement is prepared once and reused. SQLite accepts new values only after a reset,
        // so the order reset, bind, step must stay.
        if (!insert.reset() ||
            !insert.bind({QString::fromUtf8(firstNames[i % std::size(firstNames)]), name,
                          QStringLiteral("Betrieb %1 GmbH").arg(i % 311), QStringLiteral("0049%1").arg(151000000 + i),
                          QString::number(1 + i % groups)}) ||
            insert.step() != Statement::Step::Done)
            return false;
    }
    return db.commit();
}

bool fillSent(Database& db, int messages)
{
    if (!db.begin())
        return false;
    Statement insert(db.handle(), QStringLiteral("INSERT INTO sent (date, time, gateway, receiver, text, status, "
                                                 "status_id, status_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    const char* const statuses[] = {nullptr, "100", "101", "102", "103", "105"};
    for (int i = 0; i < messages; ++i) {
        // Every sixth message, beginning with the first, has no status; its status and status_time
        // are both passed as empty variants, so the two columns stay in step.
        const char* status = statuses[i % 6];
        // The day runs from 01 to 28 and the hour and minute are padded to two digits, so all
        // dates and times are valid and of equal width. Message 0 is from 01.03.24 at 00:00.
        if (!insert.reset() ||
            !insert.bind(
                {QStringLiteral("%1.03.24").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                 QStringLiteral("%1:%2").arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
                 QStringLiteral("10"), QStringLiteral("Kontakt %1 #0049151%2#").arg(i).arg(1000000 + i),
                 QStringLiteral("Nachricht Nummer %1: Bitte denken Sie an den Termin morgen um zehn Uhr. "
                                "Mit freundlichen Grüßen")
                     .arg(i),
                 status != nullptr ? QVariant(QString::fromLatin1(status)) : QVariant(),
                 QStringLiteral("%1").arg(50000000 + i),
                 status != nullptr ? QVariant(QStringLiteral("05.03.24 12:00")) : QVariant()}) ||
            insert.step() != Statement::Step::Done)
            return false;
    }
    return db.commit();
}

QByteArray windows1252Csv(int lines)
{
    // The escapes are single Windows-1252 bytes, not UTF-8. Some literals are split right after
    // one because a hex escape takes in every hex digit that follows: in "\xe4cker" the "c" would
    // become part of the number.
    const char* const csvSurnames[] = {"M\xfcller",
                                       "Schmidt",
                                       "Wei\xdf",
                                       "B\xe4"
                                       "cker",
                                       "Koch",
                                       "Schr\xf6"
                                       "der"};
    const char* const csvFirstNames[] = {"J\xfcrgen", "Anna", "G\xfcnther", "Lea", "Bj\xf6rn"};
    // The heading counts as one of the lines, which is why the loop starts at 1: 100000 lines hold
    // 99999 contacts.
    QByteArray bytes = "Nachname;Vorname;Firma;Handy\r\n";
    // An estimate of the bytes per line, so that appending rarely has to move a growing buffer.
    bytes.reserve(static_cast<qsizetype>(lines) * 48);
    for (int i = 1; i < lines; ++i) {
        bytes += csvSurnames[i % 6];
        bytes += QByteArray::number(i);
        bytes += ';';
        bytes += csvFirstNames[i % 5];
        bytes += ";Firma \x80 ";
        bytes += QByteArray::number(i % 977);
        bytes += ";0049";
        bytes += QByteArray::number(151000000 + i);
        bytes += "\r\n";
    }
    return bytes;
}

int bareRows(sqlite3* db, const char* sql, const std::vector<const char*>& values)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return -1;
    // SQLite numbers parameters from 1. The texts are not copied, which is fine because they
    // outlive the statement, finalized below.
    for (size_t i = 0; i < values.size(); ++i)
        sqlite3_bind_text(stmt, static_cast<int>(i + 1), values[i], -1, SQLITE_STATIC);
    int rows = 0;
    const int columns = sqlite3_column_count(stmt);
    // Adding into a volatile makes the reading of each column count as used, so that the bare work
    // really fetches every value.
    volatile size_t sink = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            sink = sink + static_cast<size_t>(sqlite3_column_bytes(stmt, c)) +
                   (sqlite3_column_text(stmt, c) != nullptr ? 1 : 0);
        ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}

// Runs a program to its end and collects the numbers it printed. An empty map means that it did
// not start, ran too long, crashed or returned an error, so callers look for a name before using
// its value.
std::map<std::string, double> childValues(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    // The child's error messages go straight to this process's error output; only standard output
    // is parsed.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    std::map<std::string, double> values;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        // After a timeout the child is still running; it is killed and waited for, so that it
        // neither disturbs later timings nor outlives the process object.
        process.kill();
        process.waitForFinished();
        return values;
    }
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        // Splits at the first space, so a name cannot contain one: "backOne 12.345" sets backOne
        // to 12.345. A line whose rest is not a number is skipped, as is the empty piece after the
        // last line break.
        const qsizetype space = line.indexOf(' ');
        bool ok = false;
        const double value = space > 0 ? line.mid(space + 1).toDouble(&ok) : 0;
        if (ok)
            values[line.left(space).toStdString()] = value;
    }
    return values;
}

double milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Measures from the start of the work to the end of the first round of events in which the widget
// was painted, or gives -1 if none came in time. The limit is checked only between rounds and does
// not cut the work itself short.
double msUntilPainted(QWidget* widget, const std::function<void()>& work, int limitMs)
{
    // Watching begins before the work, so a paint that happens inside it counts as well.
    PaintWatch watch(widget);
    QElapsedTimer timer;
    timer.start();
    work();
    // A paint is handled inside processEvents: once it returns with one seen, that paint is done.
    while (!watch.painted && timer.elapsed() < limitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    return watch.painted ? ms : -1;
}

Runner::Runner(int& argc, char** argv)
{
    const char* const option = "--table=";
    int kept = 1;
    // Takes the table option out of the arguments before Google Benchmark sees them, closing the
    // gap in place: kept never passes i, so no unread argument is overwritten. From "bench
    // --table=out.txt --other" remain "bench --other" and an argc of 2, which the caller sees too,
    // since argc is a reference.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], option, std::strlen(option)) == 0)
            m_tableFile = argv[i] + std::strlen(option);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
}

void Runner::timed(const std::string& name, int repetitions, std::function<double()> once)
{
    // The work measures itself and returns milliseconds, so preparation inside it stays out of the
    // result: manual time takes only what SetIterationTime() is given. With one iteration per
    // repetition, every repetition is one call. The function stored keeps this Runner's address,
    // so the Runner must stay in place until run() is over.
    benchmark::RegisterBenchmark(name.c_str(),
                                 [this, name, once = std::move(once)](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const double ms = once();
                                         if (ms < 0) {
                                             // The library requires leaving the loop after an
                                             // error is set. The failed run adds nothing to the
                                             // lists below, so their entries stay matched run by
                                             // run.
                                             state.SkipWithError("the run went wrong");
                                             break;
                                         }
                                         m_runMs[name].push_back(ms);
                                         m_loads[name].push_back(load());
                                         m_othersRunning[name].push_back(othersRunning());
                                         state.SetIterationTime(ms / 1000.0);
                                     }
                                 })
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

void Runner::micro(const std::string& name, std::function<void()> once)
{
    // For work too short to time singly: the library decides how many calls make up one
    // repetition. No single runs are kept here, so medianMs() falls back on the library's own
    // spread.
    benchmark::RegisterBenchmark(name.c_str(),
                                 [once = std::move(once)](benchmark::State& state) {
                                     for (auto _ : state)
                                         once();
                                 })
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond);
}

bool Runner::run()
{
    CollectingReporter reporter(m_medianMs, m_spreadPercent);
    // Gives the number of benchmarks matching the command line's filter, so a filter that matches
    // none makes run() return false.
    const size_t registered = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return registered > 0;
}

// Turns a list of values into a figure with its spread. Load and waiting threads are recorded per
// run of the work, not per counter, so all counters under one name share them.
Figure Runner::figureOf(const std::string& name, const std::vector<double>& values, bool slowest) const
{
    Figure figure(values.empty() ? -1 : slowest ? *std::max_element(values.begin(), values.end()) : median(values));
    figure.spreadPercent = variationPercent(values);
    if (const auto loads = m_loads.find(name); loads != m_loads.end())
        figure.load = median(loads->second);
    if (const auto others = m_othersRunning.find(name); others != m_othersRunning.end())
        figure.othersRunning = median(others->second);
    return figure;
}

Figure Runner::medianMs(const std::string& name) const
{
    const auto found = m_medianMs.find(name);
    if (found == m_medianMs.end())
        return -1;
    const auto runs = m_runMs.find(name);
    // Supplies the spread, load and waiting threads; its value is replaced below.
    Figure figure = figureOf(name, runs != m_runMs.end() ? runs->second : std::vector<double>(), false);
    // Google Benchmark's own median, of runs it may have timed over many calls each.
    figure.value = found->second;
    // Only a work without at least two runs of its own, such as one from micro(), takes the
    // library's spread.
    if (const auto spread = m_spreadPercent.find(name); figure.spreadPercent < 0 && spread != m_spreadPercent.end())
        figure.spreadPercent = spread->second;
    return figure;
}

// Looks the counter up without creating it, and returns null if the work or counter was never
// reported. The pointer leads into the map and is for immediate use.
const std::vector<double>* Runner::reported(const std::string& name, const std::string& counter) const
{
    const auto work = m_reported.find(name);
    if (work == m_reported.end())
        return nullptr;
    const auto values = work->second.find(counter);
    return values == work->second.end() ? nullptr : &values->second;
}

Figure Runner::medianCounter(const std::string& name, const std::string& counter) const
{
    const std::vector<double>* values = reported(name, counter);
    return values != nullptr ? figureOf(name, *values, false) : Figure();
}

Figure Runner::slowestCounter(const std::string& name, const std::string& counter) const
{
    const std::vector<double>* values = reported(name, counter);
    return values != nullptr ? figureOf(name, *values, true) : Figure();
}

// Adds one value to the counter's list, creating it on first use. A work calls this while it runs,
// once per repetition, so the list gathers one value for each.
void Runner::report(const std::string& name, const std::string& counter, double value)
{
    m_reported[name][counter].push_back(value);
}

Table::Table(const Runner& runner) : m_file(runner.tableFile()) {}

bool Table::add(const Row& row, const std::string& why)
{
    const bool measured = row.value >= 0;
    // Without a positive bare value there is no ratio, and a row with a ratio target then fails.
    // With 120 ms against 100 ms the ratio is 1.20, which passes a bound of 1.5.
    const double ratio = measured && row.bare > 0 ? row.value / row.bare : -1;
    std::string target = "-";
    bool ok = measured;
    char text[64];
    switch (row.target.kind) {
    case Target::Kind::None:
        break;
    case Target::Kind::RatioAtMost:
        std::snprintf(text, sizeof text, "<= %.1fx", row.target.bound);
        target = text;
        ok = ok && ratio >= 0 && ratio <= row.target.bound;
        break;
    case Target::Kind::Below:
        target = "< " + figure(row.target.bound, row.unit);
        ok = ok && row.value < row.target.bound;
        break;
    }
    // A row without a target is there for information: it shows "-" if measured and fails only if
    // it was not.
    std::string result = row.target.kind == Target::Kind::None ? (measured ? "-" : "FAIL") : (ok ? "PASS" : "FAIL");
    // A miss says how many cores the host slowed, and the load while the work ran where other programs kept every
    // core busy: the figure may then be the host's or the other programs' rather than the program's.
    const double rowLoad = row.value.load >= 0 ? row.value.load : load();
    if (result == "FAIL") {
        // The cores are probed only after a miss, because the probe itself loads every core and
        // costs time.
        if (const int slow = slowCores(); slow > 0) {
            std::snprintf(text, sizeof text, " (%d of %d cores slowed)", slow, QThread::idealThreadCount());
            result += text;
        }
        if (measured && rowLoad >= QThread::idealThreadCount()) {
            std::snprintf(text, sizeof text, " (load %.1f on %d cores)", rowLoad, QThread::idealThreadCount());
            result += text;
        }
        // Other threads ready to run on every core: the program's threads besides the window's (the key derivation,
        // the import's worker, the pages made ready) then wait for a core as well.
        if (measured && row.value.othersRunning >= QThread::idealThreadCount()) {
            std::snprintf(text, sizeof text, " (every core busy: %.0f other threads ready to run)",
                          row.value.othersRunning);
            result += text;
        }
        if (measured && !why.empty())
            result += " (" + why + ")";
    }
    char ratioText[32] = "-";
    if (ratio >= 0)
        std::snprintf(ratioText, sizeof ratioText, "%.2fx", ratio);
    // The load average while the row's work ran (now, when the work did not say), and the spread of its runs and of
    // the bare work's.
    char loadText[32];
    std::snprintf(loadText, sizeof loadText, "%.1f", rowLoad);
    const auto percent = [](double p) {
        char t[16] = "-";
        if (p >= 0)
            std::snprintf(t, sizeof t, "%.0f%%", p);
        return std::string(t);
    };
    const std::string spread = percent(row.value.spreadPercent) + " / " + percent(row.bare.spreadPercent);
    const std::string fields[] = {row.work,     figure(row.value, row.unit),
                                  row.bareWork, figure(row.bare, row.unit),
                                  ratioText,    target,
                                  loadText,     spread,
                                  result};
    std::printf("%-44s %11s  %-46s %11s  %7s  %-10s %5s  %-9s %s\n", fields[0].c_str(), fields[1].c_str(),
                fields[2].c_str(), fields[3].c_str(), fields[4].c_str(), fields[5].c_str(), fields[6].c_str(),
                fields[7].c_str(), fields[8].c_str());
    // The file is opened for appending and closed again for every row, so several programs can
    // write to one file in turn, and rows written survive a later crash. If it cannot be opened,
    // the verdict stays the same.
    if (!m_file.empty()) {
        if (FILE* out = std::fopen(m_file.c_str(), "a")) {
            for (size_t i = 0; i < std::size(fields); ++i)
                std::fprintf(out, "%s%s", fields[i].c_str(), i + 1 < std::size(fields) ? "\t" : "\n");
            std::fclose(out);
        }
    }
    const bool passed = row.target.kind == Target::Kind::None ? measured : ok;
    // Once false, this stays false: one failed row or check decides the exit code.
    m_passed = m_passed && passed;
    return passed;
}

// Records a condition that is not a time. It is silent on success, and a failure counts against
// the whole table like a missed target.
bool Table::check(bool ok, const std::string& what)
{
    if (!ok) {
        std::printf("UNEXPECTED: %s\n", what.c_str());
        if (!m_file.empty()) {
            if (FILE* out = std::fopen(m_file.c_str(), "a")) {
                // Eight tabs put the verdict in the ninth column, where add() writes its result,
                // so both kinds of line can be read alike.
                std::fprintf(out, "UNEXPECTED: %s\t\t\t\t\t\t\t\tFAIL\n", what.c_str());
                std::fclose(out);
            }
        }
    }
    m_passed = m_passed && ok;
    return ok;
}

} // namespace BenchKit
