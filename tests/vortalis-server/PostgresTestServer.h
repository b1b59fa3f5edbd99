#pragma once

#include <pwd.h>
#include <unistd.h>

#include <pqxx/pqxx>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace vortalis::server::test {

// A PostgreSQL server of the test's own, in a fresh temporary folder: initdb, then pg_ctl on a
// unix socket in that folder (no TCP port), stopped and removed when the test process ends.
// PostgreSQL refuses to run as root, so as root it runs as the "postgres" user, which is given
// the folder. Started once per process, on first use; `unavailable()` says why it could not be.
class PostgresTestServer {
public:
    static PostgresTestServer& shared() {
        static PostgresTestServer server;
        return server;
    }

    // Empty when the server runs; otherwise the reason, for a skip message.
    const std::string& unavailable() const { return _unavailable; }

    // A URI for a new, empty database on the server.
    std::string freshDatabase() { return uri(createDatabase()); }
    // The name of a new, empty database on the server.
    std::string createDatabase() {
        const std::string name = "vortalis_test_" + std::to_string(++_databases);
        pqxx::connection admin(uri("postgres"));
        pqxx::nontransaction t(admin);
        t.exec0("CREATE DATABASE " + t.quote_name(name));
        return name;
    }
    // The Unix socket the server listens on.
    std::string socketPath() const { return (_folder / (".s.PGSQL." + std::to_string(PORT))).string(); }

    std::string uri(const std::string& database) const {
        return "postgresql:///" + database + "?host=" + _folder.string() + "&port=" + std::to_string(PORT) + "&user=vortalis";
    }

    // Stops the server at once, as a crash would, and starts it again: every open connection
    // to it breaks.
    bool restart() {
        const std::string data = (_folder / "data").string();
        return run(_bin + "/pg_ctl -D " + data + " -m immediate -w stop", "stop") &&
               run(_bin + "/pg_ctl -D " + data + " -l " + (_folder / "server.log").string() + " -w -t 30 -o \"" + serverOptions() +
                       "\" start",
                   "start");
    }

    ~PostgresTestServer() {
        if (_started) run(_bin + "/pg_ctl -D " + (_folder / "data").string() + " -m immediate -w stop", "stop");
        if (!_folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(_folder, ignored);
        }
    }

private:
    static constexpr int PORT = 54329;

    PostgresTestServer() {
        _bin = binaries();
        if (_bin.empty()) {
            _unavailable = "no PostgreSQL server binaries under /usr/lib/postgresql/*/bin (Debian's postgresql package)";
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "vortalis-pg-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            _unavailable = "cannot make a temporary folder";
            return;
        }
        _folder = pattern;
        if (::geteuid() == 0) {
            const passwd* user = ::getpwnam("postgres");
            if (!user || ::chown(_folder.c_str(), user->pw_uid, user->pw_gid) != 0) {
                _unavailable = "running as root, and there is no \"postgres\" user to run PostgreSQL as";
                return;
            }
            _asUser = "runuser -u postgres -- ";
        }
        const std::string data = (_folder / "data").string();
        if (!run(_bin + "/initdb -D " + data + " -A trust -U vortalis -E UTF8 --locale=C --no-sync", "initdb")) return;
        // No fsync: the test's own throwaway cluster. The store's durability is the server's.
        if (!run(_bin + "/pg_ctl -D " + data + " -l " + (_folder / "server.log").string() + " -w -t 30 -o \"" + serverOptions() +
                     "\" start",
                 "start"))
            return;
        _started = true;
    }

    std::string serverOptions() const {
        return "-k " + _folder.string() + " -c listen_addresses='' -p " + std::to_string(PORT) + " -c fsync=off";
    }

    static std::string binaries() {
        std::string best;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
            const auto bin = entry.path() / "bin";
            if (!std::filesystem::exists(bin / "pg_ctl") || !std::filesystem::exists(bin / "initdb")) continue;
            // Versions are whole numbers: the highest wins.
            const auto version = std::atoi(entry.path().filename().c_str());
            if (best.empty() || version > std::atoi(std::filesystem::path(best).parent_path().filename().c_str())) best = bin.string();
        }
        return best;
    }

    bool run(const std::string& command, const char* what) {
        const std::string log = (_folder / (std::string(what) + ".out")).string();
        if (std::system((_asUser + command + " > " + log + " 2>&1").c_str()) == 0) return true;
        std::ifstream in(log);
        std::stringstream output;
        output << in.rdbuf();
        _unavailable = std::string(what) + " failed: " + output.str();
        return false;
    }

    std::string _bin;
    std::filesystem::path _folder;
    std::string _asUser;
    std::string _unavailable;
    bool _started = false;
    int _databases = 0;
};

}  // namespace vortalis::server::test
