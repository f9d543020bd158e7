// GetMenu over loopback against the real menucfg-server process, 32 concurrent keep-alive
// connections, beside nginx serving the same answer bytes (the floor, measured in the same
// iteration as the server, so that both see the same machine load). Also the server's resident
// memory after large cold answers and with 1,000 idle connections open.
//
// Without nginx on the machine the floor is a trivial in-process HTTP handler; the output says
// which one ran ("floor_is_nginx").

#include "DemoLoader.h"
#include "MenuRepository.h"
#include "ThreadConnections.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <httplib.h>
#include <memory>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace menucfg::server;

namespace {

// Each load round opens this many connections, each sending its calls one after another: 32 × 20 =
// 640 calls per side per round.
constexpr int Connections = 32;
constexpr int RequestsPerConnection = 20;
constexpr int TopMenus = 20;
constexpr int ItemsPerMenu = 99;    // 20 + 20 * 99 = 2,000 items
constexpr int LargeTopMenus = 1000; // 1,000 + 1,000 * 99 = 100,000 items
// Raw sockets that connect and never send a request.
constexpr int IdleConnections = 1000;

// The same path is hard-coded in the nginx configuration and in the in-process floor's handler.
const std::string RpcPath = "/rpc/Bib.rdmDBGeral";
// Operator 000000000001 and system FIN, which writeData gives the 2,000-item menus.
const std::string GetMenuBody =
    R"({"jsonrpc":"2.0","id":1,"method":"GetMenu","params":["9999","O","000000000001","FIN","S"]})";
// Operator 000000000002 and system BIG, the 100,000-item menus.
const std::string LargeGetMenuBody =
    R"({"jsonrpc":"2.0","id":1,"method":"GetMenu","params":["9999","O","000000000002","BIG","S"]})";

// The same bytes on every call: a 54-byte header with only its two signature bytes set, then 16 ×
// 16 × 3 = 768 pixel bytes computed from their own offset, 822 bytes in all.
QByteArray bitmap16()
{
    // 16x16, 24 bits per pixel, as the menu images are.
    QByteArray bmp(54 + 16 * 16 * 3, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    for (int i = 54; i < bmp.size(); ++i)
        bmp[i] = char((i * 29) & 0xFF);
    return bmp;
}

// Failing to open the file or to write every byte ends the process through qFatal.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("não foi possível escrever %s", qPrintable(path));
}

// A default menu and an operator configuration of the same items: some images, shortcuts,
// buttons, own captions and disabled items, as a large real configuration has.
void writeMenus(const QString &dir, const QString &system, const QString &operatorCode, int topMenus)
{
    QJsonArray defaults;
    QJsonArray config;
    // screen counts items across all top menus of one call, so the modulo rules below spread over
    // the whole system: 20 top menus give screens 0 to 1,979.
    int screen = 0;
    for (int m = 0; m < topMenus; ++m) {
        QJsonArray defaultItems;
        QJsonArray configItems;
        for (int i = 0; i < ItemsPerMenu; ++i, ++screen) {
            QJsonObject item{{"caption", QStringLiteral("Cadastro de Movimentação %1").arg(screen)},
                             {"bpl", QStringLiteral("%1%2").arg(system).arg(screen, 6, 10, QChar(u'0'))}};
            // Image, shortcut and button go to both lists: screen 0 gets all three, screen 10 the
            // image and button 11, screen 50 the image and shortcut.
            if (screen % 10 == 0)
                item.insert("image", "item.bmp");
            if (screen % 25 == 0)
                item.insert("shortcut", "Ctrl+F5");
            if (screen < 20)
                item.insert("button", screen + 1);
            defaultItems.append(item);
            // The item has already been appended to the default list, so only the configuration
            // carries the own caption (every 7th screen) and kind -1 (every 11th); screen 77 gets
            // both.
            if (screen % 7 == 0)
                item.insert("caption", QStringLiteral("Minha Tela %1").arg(screen));
            if (screen % 11 == 0)
                item.insert("kind", -1);
            configItems.append(item);
        }
        const QString caption = QStringLiteral("&Menu %1").arg(m);
        defaults.append(QJsonObject{{"caption", caption}, {"items", defaultItems}});
        config.append(QJsonObject{{"caption", caption}, {"items", configItems}});
    }
    // menus/<system>.json holds the default and configs/O_<operator>_<system>.json the
    // configuration, both as compact JSON.
    writeFile(
        dir + "/menus/" + system + ".json",
        QJsonDocument(QJsonObject{{"system", system}, {"items", defaults}}).toJson(QJsonDocument::Compact));
    writeFile(
        dir + "/configs/O_" + operatorCode + "_" + system + ".json",
        QJsonDocument(QJsonObject{{"system", system}, {"items", config}}).toJson(QJsonDocument::Compact));
}

// Lays out the directory that Database hands to DemoLoader: one image file named by the items, two
// systems, two operators, an empty groups list, then 2,000 items for FIN and 100,000 for BIG.
void writeData(const QString &dir)
{
    QDir(dir).mkpath(QStringLiteral("menus"));
    QDir(dir).mkpath(QStringLiteral("configs"));
    QDir(dir).mkpath(QStringLiteral("images"));
    writeFile(dir + "/images/item.bmp", bitmap16());
    writeFile(dir + "/systems.json",
              R"([{"code":"FIN","name":"Financeiro"},{"code":"BIG","name":"Grande"}])");
    writeFile(dir + "/operators.json",
              R"([{"code":"000000000001","name":"Administrador"},{"code":"000000000002","name":"Grande"}])");
    writeFile(dir + "/groups.json", "[]");
    writeMenus(dir, QStringLiteral("FIN"), QStringLiteral("000000000001"), TopMenus);
    writeMenus(dir, QStringLiteral("BIG"), QStringLiteral("000000000002"), LargeTopMenus);
}

struct Database
{
    QTemporaryDir dir;
    QString url;

    // Writes the JSON input, reads it with DemoLoader, creates the schema in a new SQLite file and
    // stores the data through the repository; each MenuServer is later started on that same file
    // through url.
    Database()
    {
        writeData(dir.path());
        url = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("bench.db"));
        DemoLoader loader(dir.path());
        loader.read();
        ThreadConnections connections(*parseDatabaseUrl(url, nullptr));
        MenuRepository repo(connections.current());
        repo.createSchema();
        loader.store(repo);
    }
};

// A function-local static: built on the first call, by the first MenuServer, and kept with its
// temporary directory until the process ends.
Database &database()
{
    static Database db;
    return db;
}

// Reads a size in kB from /proc/<pid>/status, VmRSS by default or VmHWM for the peak; -1 when the
// file can't be opened or the field is absent.
qint64 residentKb(qint64 pid, const char *field = "VmRSS")
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral("%1:\\s+(\\d+) kB").arg(QLatin1String(field)));
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// CPU seconds (user and system) that a process has used so far.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the command name (which may hold spaces) begin with the state, field 3.
    const QByteArray line = stat.readAll();
    // Cutting after the last ')' and the space after it makes fields[0] field 3, so indexes 11 and
    // 12 are fields 14 and 15, user and system time in clock ticks.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Fewer than 13 fields would put index 12 out of range; such a read counts as zero seconds.
    if (fields.size() < 13)
        return 0;
    // Ticks to seconds: e.g. 250 ticks at 100 per second give 2.5 s.
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// Tries to connect to the loopback port every 20 ms; true on the first connect that succeeds,
// false once timeoutMs has passed.
bool waitForPort(int port, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        // A new socket for each attempt, closed whether or not it connected.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        if (ok)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Binding to port 0 lets the kernel pick an unused loopback port, read back with getsockname; the
// socket is then closed so that nginx can bind the port.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(fd);
    // The port is stored in network byte order.
    return ntohs(address.sin_port);
}

// A child process that ends with its owner (SIGTERM, then SIGKILL if it lingers).
class Child
{
public:
    // Output and errors go merged into logFile; MenuServer reads that file to learn its port.
    Child(const QString &program, const QStringList &args, const QString &logFile)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(logFile);
        m_process.start(program, args);
        if (!m_process.waitForStarted(10000))
            qFatal("não foi possível iniciar %s", qPrintable(program));
    }
    // terminate sends SIGTERM; if the process hasn't ended within 10 s it gets SIGKILL and up to 5
    // s more.
    ~Child()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() != QProcess::NotRunning; }

private:
    QProcess m_process;
};

// menucfg-server on the benchmark's database, on a free loopback port.
class MenuServer
{
public:
    // With port 0 the server chooses its own port, and its log line is the only place it is
    // learned from here.
    explicit MenuServer(const QStringList &extraArgs)
    {
        const QString log = m_dir.filePath(QStringLiteral("server.log"));
        m_child = std::make_unique<Child>(
            QStringLiteral(MENUCFG_SERVER_PROGRAM),
            QStringList{QStringLiteral("serve"), QStringLiteral("--database"), database().url,
                        QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                        QStringLiteral("--no-request-log"), QStringLiteral("--open-access")} +
                extraArgs,
            log);
        // Static, so the expression is compiled once and shared by every MenuServer.
        static const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
        QElapsedTimer timer;
        timer.start();
        // Rereads the whole log every 20 ms until the line appears, 20 s pass or the process ends;
        // in the last two cases m_port stays -1 and the constructor aborts.
        while (m_port < 0 && timer.elapsed() < 20000 && m_child->running()) {
            QFile file(log);
            if (file.open(QIODevice::ReadOnly)) {
                const QRegularExpressionMatch match = listening.match(QString::fromUtf8(file.readAll()));
                if (match.hasMatch())
                    m_port = match.captured(1).toInt();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (m_port < 0)
            qFatal("menucfg-server não iniciou");
    }
    int port() const { return m_port; }
    qint64 pid() const { return m_child->pid(); }

private:
    // Declared before m_child, so the log's directory exists before the process starts and is
    // removed only after the process has been stopped.
    QTemporaryDir m_dir;
    std::unique_ptr<Child> m_child;
    int m_port = -1;
};

// The floor: nginx serving the answer bytes as a static file to the same POST.
class NginxFloor
{
public:
    // Only the two directories given are searched; an empty result is what makes Floor fall back
    // to the in-process handler.
    static QString program()
    {
        return QStandardPaths::findExecutable(QStringLiteral("nginx"), {"/usr/sbin", "/usr/bin"});
    }

    // The port is chosen before the configuration is written, because the listen line needs it.
    explicit NginxFloor(const std::string &answer) : m_port(freePort())
    {
        const QString dir = m_dir.path();
        writeFile(dir + "/answer.json", QByteArray::fromStdString(answer));
        // Started as root, nginx's workers run as another user: they must be able to read the file.
        QFile::setPermissions(dir, QFile::permissions(dir) | QFile::ReadOther | QFile::ExeOther);
        QFile::setPermissions(dir + "/answer.json",
                              QFile::permissions(dir + "/answer.json") | QFile::ReadOther);
        // The directory that every temp path in the configuration points to.
        QDir(dir).mkpath(QStringLiteral("tmp"));
        // A POST to a static file is refused (405) by nginx; error_page turns that into the file.
        const QString config =
            QStringLiteral(
                "daemon off;\nworker_processes 2;\npid %1/nginx.pid;\nerror_log %1/error.log;\n"
                "events { worker_connections 4096; }\n"
                "http {\n  access_log off;\n  keepalive_requests 1000000;\n"
                "  client_body_temp_path %1/tmp;\n  proxy_temp_path %1/tmp;\n"
                "  fastcgi_temp_path %1/tmp;\n  uwsgi_temp_path %1/tmp;\n  scgi_temp_path %1/tmp;\n"
                "  server {\n    listen 127.0.0.1:%2;\n"
                "    location = /rpc/Bib.rdmDBGeral { error_page 405 =200 /answer.json; return 405; }\n"
                "    location = /answer.json { internal; root %1; default_type application/json; }\n"
                "  }\n}\n")
                .arg(dir)
                .arg(m_port);
        // %1 is the temporary directory and %2 the port; keepalive_requests keeps the load's
        // connections open for all rounds, and the internal location is reachable only through the
        // error_page redirect.
        writeFile(dir + "/nginx.conf", config.toUtf8());
        // -p sets the prefix, -c the configuration and -e the error log, all inside the temporary
        // directory.
        m_child = std::make_unique<Child>(
            program(), QStringList{"-p", dir, "-c", dir + "/nginx.conf", "-e", dir + "/error.log"},
            QString(dir + "/out.log"));
        if (!waitForPort(m_port, 10000))
            qFatal("nginx não iniciou");
    }
    int port() const { return m_port; }

private:
    QTemporaryDir m_dir;
    int m_port;
    std::unique_ptr<Child> m_child;
};

// Where nginx is missing: a trivial handler in this process that writes the same bytes.
class InProcessFloor
{
public:
    explicit InProcessFloor(std::string answer) : m_answer(std::move(answer))
    {
        // 64 pool threads, more than the 32 load connections, since cpp-httplib keeps a worker
        // busy on each kept-alive connection.
        m_server.new_task_queue = [] { return new httplib::ThreadPool(64); };
        m_server.set_tcp_nodelay(true);
        m_server.set_keep_alive_max_count(100000);
        // Every POST to RpcPath gets the same bytes, whatever its body.
        m_server.Post(RpcPath, [this](const httplib::Request &, httplib::Response &res) {
            res.set_content(m_answer, "application/json");
        });
        // Bound before the thread starts, so the port is known when the constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks, so it runs in its own thread; the destructor's stop() is what
        // lets the join return.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        waitForPort(m_port, 10000);
    }
    ~InProcessFloor()
    {
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    std::string m_answer;
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = -1;
};

// Whichever floor this machine has.
class Floor
{
public:
    // Exactly one of the two pointers is set, and port() reads that one.
    explicit Floor(const std::string &answer)
    {
        if (!NginxFloor::program().isEmpty())
            m_nginx = std::make_unique<NginxFloor>(answer);
        else
            m_inProcess = std::make_unique<InProcessFloor>(answer);
    }
    int port() const { return m_nginx ? m_nginx->port() : m_inProcess->port(); }
    bool isNginx() const { return bool(m_nginx); }

private:
    std::unique_ptr<NginxFloor> m_nginx;
    std::unique_ptr<InProcessFloor> m_inProcess;
};

// A single call on its own connection with a two-minute read timeout; the setup aborts unless the
// answer is 200 and holds the start of a non-empty rows array. The body returned is what the floor
// then serves, byte for byte.
std::string fetch(int port, const std::string &body)
{
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(120, 0);
    const auto res = client.Post(RpcPath, body, "application/json");
    if (!res || res->status != 200 || res->body.find("\"rows\":[[") == std::string::npos)
        qFatal("GetMenu falhou na preparação do benchmark");
    return res->body;
}

// One load round: clients sending calls one after the other on kept-alive connections.
struct Load
{
    double seconds = 0;
    std::vector<double> latenciesMs;
    int failures = 0;

    // Rounds are merged by summing durations and failures and concatenating latencies, so
    // requestsPerSecond is total calls over total round time, not an average of per-round rates.
    void add(const Load &other)
    {
        seconds += other.seconds;
        failures += other.failures;
        latenciesMs.insert(latenciesMs.end(), other.latenciesMs.begin(), other.latenciesMs.end());
    }
    double requestsPerSecond() const { return seconds > 0 ? double(latenciesMs.size()) / seconds : 0; }
    // Sorts in place, hence not const, and takes the lower nearest rank: with 6,400 latencies p99
    // is index 6,336 and p50 index 3,200; no latencies give 0.
    double percentileMs(int p)
    {
        if (latenciesMs.empty())
            return 0;
        std::sort(latenciesMs.begin(), latenciesMs.end());
        // std::min keeps p = 100 from indexing one past the end.
        return latenciesMs[std::min(latenciesMs.size() - 1, latenciesMs.size() * std::size_t(p) / 100)];
    }
};

class LoadClients
{
public:
    // One client per connection, kept alive with Nagle off, so each load thread reuses its own
    // connection from call to call and from round to round.
    LoadClients(int port, int count)
    {
        for (int i = 0; i < count; ++i) {
            m_clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", port));
            m_clients.back()->set_keep_alive(true);
            m_clients.back()->set_tcp_nodelay(true);
            m_clients.back()->set_read_timeout(120, 0);
        }
    }

    // One thread per client; all of them start and wait, are released together, and the round
    // lasts from that release to the last join.
    Load run(const std::string &body, int requestsEach)
    {
        Load load;
        // Each thread writes only its own latency vector, merged after the joins, so no lock is
        // needed.
        std::vector<std::vector<double>> perClient(m_clients.size());
        std::atomic<int> failures{0};
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (size_t c = 0; c < m_clients.size(); ++c) {
            // c is captured by value and everything else by reference, which holds because run
            // joins every thread before returning.
            threads.emplace_back([&, c] {
                ++ready;
                while (!go.load())
                    std::this_thread::yield();
                for (int r = 0; r < requestsEach; ++r) {
                    const auto start = std::chrono::steady_clock::now();
                    const auto res = m_clients[c]->Post(RpcPath, body, "application/json");
                    const auto end = std::chrono::steady_clock::now();
                    // No response or a non-200 status counts as a failure, but that call's time
                    // still enters the latencies and the request rate.
                    if (!res || res->status != 200)
                        ++failures;
                    perClient[c].push_back(std::chrono::duration<double, std::milli>(end - start).count());
                }
            });
        }
        // Waiting until every thread is running keeps thread creation out of the measured time.
        while (ready.load() < int(m_clients.size()))
            std::this_thread::yield();
        const auto start = std::chrono::steady_clock::now();
        go = true;
        for (std::thread &t : threads)
            t.join();
        load.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const auto &list : perClient)
            load.latenciesMs.insert(load.latenciesMs.end(), list.begin(), list.end());
        load.failures = failures.load();
        return load;
    }

private:
    std::vector<std::unique_ptr<httplib::Client>> m_clients;
};

// Each iteration runs one round on the floor and one on the server, back to back.
void compareWithFloor(benchmark::State &state, const QStringList &serverArgs, int requestsEach)
{
    // The server starts first, its answer is fetched, and only then is the floor built on those
    // bytes.
    MenuServer server(serverArgs);
    const std::string answer = fetch(server.port(), GetMenuBody); // also fills the cache, when there is one
    Floor floor(answer);
    LoadClients floorClients(floor.port(), Connections);
    LoadClients serverClients(server.port(), Connections);
    Load floorTotal;
    Load serverTotal;
    double serverCpu = 0;
    for (auto _ : state) {
        // The floor round runs first and doesn't set the time; only the server round's seconds go
        // to SetIterationTime.
        floorTotal.add(floorClients.run(GetMenuBody, requestsEach));
        // CPU is read around the server round alone, from the server's /proc stat, so the floor's
        // round isn't in it; e.g. 0.64 s over 6,400 calls makes 0.1 ms per request.
        const double cpuBefore = cpuSeconds(server.pid());
        const Load round = serverClients.run(GetMenuBody, requestsEach);
        serverCpu += cpuSeconds(server.pid()) - cpuBefore;
        state.SetIterationTime(round.seconds);
        serverTotal.add(round);
    }
    // What one answer costs the server, whatever else the machine runs.
    state.counters["server_cpu_ms_per_req"] = serverCpu * 1000.0 / double(serverTotal.latenciesMs.size());
    state.counters["answer_kB"] = double(answer.size()) / 1024.0;
    state.counters["floor_is_nginx"] = floor.isNginx() ? 1 : 0;
    state.counters["floor_req_per_s"] = floorTotal.requestsPerSecond();
    state.counters["req_per_s"] = serverTotal.requestsPerSecond();
    // Above 1, the server answered more calls per second than the floor.
    state.counters["vs_floor"] = serverTotal.requestsPerSecond() / floorTotal.requestsPerSecond();
    state.counters["p50_ms"] = serverTotal.percentileMs(50);
    state.counters["p99_ms"] = serverTotal.percentileMs(99);
    state.counters["floor_p99_ms"] = floorTotal.percentileMs(99);
    state.counters["failures"] = serverTotal.failures;
    state.counters["floor_failures"] = floorTotal.failures;
}

void BM_GetMenu_Cached_VsNginx(benchmark::State &state)
{
    // 10 iterations × 32 connections × 20 calls: 6,400 calls per side.
    compareWithFloor(state, {}, RequestsPerConnection);
}

// Truly cold: no answer in memory and none kept in the database; every answer from the rows.
void BM_GetMenu_Cold_VsNginx(benchmark::State &state)
{
    // A quarter of the calls, 5 per connection: 160 per round, 640 per side over 4 iterations.
    compareWithFloor(
        state, {QStringLiteral("--cache-bytes"), QStringLiteral("0"), QStringLiteral("--no-stored-answers")},
        RequestsPerConnection / 4);
}

// No answer in memory; the configuration's encoded answer kept in the database (one row read,
// checked against the configuration's version). A cache in the database, not a faster cold path.
void BM_GetMenu_ColdFromStoredAnswer_VsNginx(benchmark::State &state)
{
    compareWithFloor(state, {QStringLiteral("--cache-bytes"), QStringLiteral("0")}, RequestsPerConnection);
}

// 8 clients each asking 4 times for a cold 100,000-item configuration: what stays resident.
void BM_Memory_ColdLargeGetMenu(benchmark::State &state)
{
    // The same flags as the stored-answer benchmark: no answer held in memory.
    MenuServer server({QStringLiteral("--cache-bytes"), QStringLiteral("0")});
    // The baseline is read before any large request.
    const qint64 start = residentKb(server.pid());
    Load load;
    for (auto _ : state) {
        // New clients in each iteration: 8 threads × 4 calls = 32 large answers in the single
        // iteration.
        LoadClients clients(server.port(), 8);
        const Load round = clients.run(LargeGetMenuBody, 4);
        state.SetIterationTime(round.seconds);
        load.add(round);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    state.counters["rss_start_MB"] = double(start) / 1024.0;
    state.counters["rss_end_MB"] = double(residentKb(server.pid())) / 1024.0;
    // VmHWM is the highest resident size since the process started, so it also covers the startup.
    state.counters["rss_peak_MB"] = double(residentKb(server.pid(), "VmHWM")) / 1024.0;
    state.counters["p99_ms"] = load.percentileMs(99);
    state.counters["failures"] = load.failures;
}

// 1,000 idle connections beside a live client: what they cost and whether the client notices.
void BM_Memory_IdleConnections(benchmark::State &state)
{
    MenuServer server({QStringLiteral("--max-client-connections"), QStringLiteral("2000"),
                       QStringLiteral("--idle-timeout"), QStringLiteral("300")});
    // One answer first, so that its memory is already in the baseline and isn't charged to the
    // idle connections.
    fetch(server.port(), GetMenuBody);
    const qint64 before = residentKb(server.pid());
    std::vector<int> idle;
    // A socket that fails to connect is closed and left out, so idle_open reports how many were
    // really open.
    for (int i = 0; i < IdleConnections; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(server.port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
            idle.push_back(fd);
        else
            ::close(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // One live client, 200 calls per iteration: 600 latencies over 3 iterations.
    LoadClients live(server.port(), 1);
    Load load;
    for (auto _ : state) {
        const Load round = live.run(GetMenuBody, 200);
        state.SetIterationTime(round.seconds);
        load.add(round);
    }
    state.counters["idle_open"] = double(idle.size());
    // Read after the live rounds, so it holds what those rounds and the idle sockets added beyond
    // the baseline.
    state.counters["idle_cost_MB"] = double(residentKb(server.pid()) - before) / 1024.0;
    state.counters["live_p99_ms"] = load.percentileMs(99);
    state.counters["failures"] = load.failures;
    // The idle sockets stay open until all counters have been read.
    for (int fd : idle)
        ::close(fd);
}

// With UseManualTime the reported time is what SetIterationTime received; the iteration counts are
// fixed because each iteration is a full load round.
BENCHMARK(BM_GetMenu_Cached_VsNginx)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GetMenu_Cold_VsNginx)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_GetMenu_ColdFromStoredAnswer_VsNginx)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_Memory_ColdLargeGetMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Memory_IdleConnections)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The Qt application object comes first; SIGPIPE is then ignored, so a write to a connection
    // the peer has closed fails with an error instead of ending the benchmark by signal.
    QCoreApplication app(argc, argv);
    ::signal(SIGPIPE, SIG_IGN);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
