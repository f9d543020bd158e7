// GetMenu of a 2,000-item configuration over loopback with 32 concurrent keep-alive connections:
// requests per second and p99 latency of the server with its answer cache and without it, beside
// the floor of a trivial HTTP handler (tuned the same way) that serves the same answer bytes.
// Each run prints its ratio to the floor measured in the same run.

#include "AnswerCache.h"
#include "DemoLoader.h"
#include "JsonRpcProtocol.h"
#include "MenuRepository.h"
#include "MenuService.h"
#include "RdmDBGeral.h"
#include "ThreadConnections.h"
#include "transport/HttpRoutes.h"
#include "transport/HttpTransport.h"
#include "transport/ServerMetrics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <httplib.h>
#include <memory>
#include <sys/socket.h>
#include <thread>
#include <vector>

using namespace menucfg::server;

namespace {

constexpr int Connections = 32;
constexpr int RequestsPerConnection = 20;
constexpr int TopMenus = 20;
constexpr int ItemsPerMenu = 99; // 20 + 20 * 99 = 2,000 items

const std::string RpcPath = "/rpc/Bib.rdmDBGeral";
const std::string GetMenuBody =
    R"({"jsonrpc":"2.0","id":1,"method":"GetMenu","params":["9999","O","000000000001","FIN","S"]})";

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

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("não foi possível escrever %s", qPrintable(path));
}

// Default menu and operator configuration of 2,000 items: some images, shortcuts, buttons, own
// captions and disabled items, as a large real configuration has.
void writeData(const QString &dir)
{
    QDir(dir).mkpath(QStringLiteral("menus"));
    QDir(dir).mkpath(QStringLiteral("configs"));
    QDir(dir).mkpath(QStringLiteral("images"));
    writeFile(dir + "/images/item.bmp", bitmap16());
    writeFile(dir + "/systems.json", R"([{"code":"FIN","name":"Financeiro"}])");
    writeFile(dir + "/operators.json", R"([{"code":"000000000001","name":"Administrador"}])");
    writeFile(dir + "/groups.json", "[]");

    QJsonArray defaults;
    QJsonArray config;
    int screen = 0;
    for (int m = 0; m < TopMenus; ++m) {
        QJsonArray defaultItems;
        QJsonArray configItems;
        for (int i = 0; i < ItemsPerMenu; ++i, ++screen) {
            QJsonObject item{{"caption", QStringLiteral("Cadastro de Movimentação %1").arg(screen)},
                             {"bpl", QStringLiteral("FIN%1").arg(10000 + screen, 5, 10, QChar(u'0'))}};
            if (screen % 10 == 0)
                item.insert("image", "item.bmp");
            if (screen % 25 == 0)
                item.insert("shortcut", "Ctrl+F5");
            if (screen < 20)
                item.insert("button", screen + 1);
            defaultItems.append(item);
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
    writeFile(
        dir + "/menus/FIN.json",
        QJsonDocument(QJsonObject{{"system", "FIN"}, {"items", defaults}}).toJson(QJsonDocument::Compact));
    writeFile(
        dir + "/configs/O_000000000001_FIN.json",
        QJsonDocument(QJsonObject{{"system", "FIN"}, {"items", config}}).toJson(QJsonDocument::Compact));
}

struct Database
{
    QTemporaryDir dir;
    QString url;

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

Database &database()
{
    static Database db;
    return db;
}

// The application server in this process, on its own loopback port.
class MenuServer
{
public:
    explicit MenuServer(bool withCache)
        : m_connections(*parseDatabaseUrl(database().url, nullptr)),
          m_service(m_connections, withCache ? &m_cache : nullptr), m_protocol(m_dispatcher)
    {
        registerRdmDBGeral(m_dispatcher, m_service);
        m_metrics = std::make_unique<ServerMetrics>(m_dispatcher.methods());
        m_routes =
            std::make_unique<HttpRoutes>(m_protocol, ServerObjectName, QByteArray(), *m_metrics, nullptr);
        TransportOptions options;
        options.port = 0;
        options.logRequests = false;
        m_transport = std::make_unique<HttpTransport>(*m_routes, options);
        m_port = m_transport->bind(nullptr);
        m_thread = std::thread([this] { m_transport->run(); });
    }
    ~MenuServer()
    {
        m_transport->stop();
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    ThreadConnections m_connections;
    AnswerCache m_cache;
    MenuService m_service;
    RpcDispatcher m_dispatcher;
    JsonRpcProtocol m_protocol;
    std::unique_ptr<ServerMetrics> m_metrics;
    std::unique_ptr<HttpRoutes> m_routes;
    std::unique_ptr<HttpTransport> m_transport;
    std::thread m_thread;
    int m_port = -1;
};

// The floor: the same answer bytes from a handler that does nothing else, with the same tuning.
class FloorServer
{
public:
    explicit FloorServer(std::string answer) : m_answer(std::move(answer))
    {
        m_server.new_task_queue = [] { return new httplib::ThreadPool(64); };
        m_server.set_tcp_nodelay(true);
        m_server.set_keep_alive_max_count(100000);
        // Written the way the server writes its answers, so that only the work behind differs.
        m_server.Post(RpcPath, [this](const httplib::Request &, httplib::Response &res) {
            res.set_content_provider(m_answer.size(), "application/json",
                                     [this](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
                                         return sink.write(m_answer.data() + offset, length);
                                     });
        });
        m_server.set_socket_options([this](socket_t sock) {
            int yes = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            if (m_listenSocket < 0)
                m_listenSocket = int(sock);
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        ::listen(m_listenSocket, 1024); // the server's backlog, not the library's 5
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~FloorServer()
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
    int m_listenSocket = -1;
};

std::string fetchAnswer(int port)
{
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Post(RpcPath, GetMenuBody, "application/json");
    if (!res || res->status != 200 || res->body.find("\"rows\":[[") == std::string::npos)
        qFatal("GetMenu falhou na preparação do benchmark");
    return res->body;
}

struct Load
{
    double seconds = 0;
    std::vector<double> latenciesMs;
    int failures = 0;
};

// Connections clients, each sending RequestsPerConnection calls one after the other.
Load runLoad(std::vector<std::unique_ptr<httplib::Client>> &clients)
{
    Load load;
    std::vector<std::vector<double>> perClient(clients.size());
    std::atomic<int> failures{0};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (size_t c = 0; c < clients.size(); ++c) {
        threads.emplace_back([&, c] {
            ++ready;
            while (!go.load())
                std::this_thread::yield();
            for (int r = 0; r < RequestsPerConnection; ++r) {
                const auto start = std::chrono::steady_clock::now();
                const auto res = clients[c]->Post(RpcPath, GetMenuBody, "application/json");
                const auto end = std::chrono::steady_clock::now();
                if (!res || res->status != 200)
                    ++failures;
                perClient[c].push_back(std::chrono::duration<double, std::milli>(end - start).count());
            }
        });
    }
    while (ready.load() < int(clients.size()))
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

double floorRequestsPerSecond = 0;

void measure(benchmark::State &state, int port, bool isFloor)
{
    std::vector<std::unique_ptr<httplib::Client>> clients;
    for (int i = 0; i < Connections; ++i) {
        clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", port));
        clients.back()->set_keep_alive(true);
        clients.back()->set_tcp_nodelay(true);
        clients.back()->set_read_timeout(30, 0);
    }
    std::vector<double> latencies;
    double seconds = 0;
    int failures = 0;
    for (auto _ : state) {
        Load load = runLoad(clients);
        state.SetIterationTime(load.seconds);
        seconds += load.seconds;
        failures += load.failures;
        latencies.insert(latencies.end(), load.latenciesMs.begin(), load.latenciesMs.end());
    }
    std::sort(latencies.begin(), latencies.end());
    const double rps = double(latencies.size()) / seconds;
    state.counters["req_per_s"] = rps;
    state.counters["p50_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    state.counters["failures"] = failures;
    if (isFloor)
        floorRequestsPerSecond = rps;
    else if (floorRequestsPerSecond > 0)
        state.counters["vs_floor"] = rps / floorRequestsPerSecond;
}

void BM_Floor_StaticAnswer(benchmark::State &state)
{
    std::string answer;
    {
        MenuServer server(false);
        answer = fetchAnswer(server.port());
    }
    state.counters["answer_kB"] = double(answer.size()) / 1024.0;
    FloorServer floor(answer);
    measure(state, floor.port(), true);
}

void BM_GetMenu_Cached(benchmark::State &state)
{
    MenuServer server(true);
    fetchAnswer(server.port()); // the first call fills the cache
    measure(state, server.port(), false);
}

void BM_GetMenu_Uncached(benchmark::State &state)
{
    MenuServer server(false);
    measure(state, server.port(), false);
}

BENCHMARK(BM_Floor_StaticAnswer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GetMenu_Cached)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GetMenu_Uncached)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
