// The boards on PostgreSQL through libpq: statements prepared once per
// connection, values always sent apart from the text of the statement. Any
// number of server processes may share the database; the migrations take an
// advisory lock so only one process runs them.

#include <libpq-fe.h>

#include <set>

#include "server/SqlConnection.h"
#include "server/SqlStore.h"

namespace server {
namespace {

// Any fixed number: the lock the migrations of every process take.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7368757269)";

class PostgresConnection final : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& url) : pg_(PQconnectdb(url.c_str())) {
    if (!pg_ || PQstatus(pg_) != CONNECTION_OK) {
      // The message names host and port, never the password.
      const std::string why = pg_ ? PQerrorMessage(pg_) : "out of memory";
      PQfinish(pg_);
      throw StoreError("cannot connect to PostgreSQL: " + why);
    }
    Execute("SET client_min_messages = warning");
  }
  ~PostgresConnection() override { PQfinish(pg_); }

  SqlResult Run(int id, const char* sql, const std::vector<SqlValue>& values) override {
    const std::string name = "s" + std::to_string(id);
    if (!prepared_.count(id)) {
      Check(PQprepare(pg_, name.c_str(), sql, 0, nullptr), PGRES_COMMAND_OK, "preparing a statement");
      prepared_.insert(id);
    }
    std::vector<std::string> text;
    text.reserve(values.size());
    for (const auto& v : values)
      text.push_back(std::holds_alternative<int64_t>(v) ? std::to_string(std::get<int64_t>(v)) : std::get<std::string>(v));
    std::vector<const char*> params;
    for (const auto& t : text) params.push_back(t.c_str());
    PGresult* r = PQexecPrepared(pg_, name.c_str(), int(params.size()), params.data(), nullptr, nullptr, 0);
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) Check(r, PGRES_TUPLES_OK, "running a statement");
    SqlResult out;
    for (int row = 0; row < PQntuples(r); ++row) {
      auto& cells = out.rows.emplace_back();
      for (int col = 0; col < PQnfields(r); ++col) cells.emplace_back(PQgetvalue(r, row, col));
    }
    const char* changed = PQcmdTuples(r);
    out.changed = changed && *changed ? std::stoll(changed) : 0;
    PQclear(r);
    return out;
  }

  void Execute(const std::string& sql) override {
    PGresult* r = PQexec(pg_, sql.c_str());
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Check(r, PGRES_COMMAND_OK, "running a statement");
    PQclear(r);
  }
  void BeginWrite() override { Execute("BEGIN"); }
  void BeginRead() override { Execute("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); }
  void BeginMigrations() override {
    Execute("BEGIN");
    Execute(kMigrationLock);
  }
  bool Healthy() const override { return PQstatus(pg_) == CONNECTION_OK; }

 private:
  void Check(PGresult* r, ExecStatusType want, const char* what) {
    if (r && PQresultStatus(r) == want) {
      PQclear(r);
      return;
    }
    const std::string why = r ? PQresultErrorMessage(r) : PQerrorMessage(pg_);
    PQclear(r);
    throw StoreError(std::string("PostgreSQL, ") + what + ": " + why);
  }

  PGconn* pg_;
  std::set<int> prepared_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& url, int connections, std::string& error) {
  return SqlStore::Open([url] { return std::make_unique<PostgresConnection>(url); }, connections, error);
}

}  // namespace server
