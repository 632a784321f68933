/*
 * Runs SQL over a single libpq connection in non-blocking mode, with socket waits bounded by a
 * deadline. Open connects, applies the optional schema and prepares the statements; after that,
 * Run executes prepared statements and Command plain SQL, both through Send. A broken connection
 * or a time-out drops the connection, and a later Run or BEGIN opens and configures a new one,
 * while an SQL error leaves it open. There is no locking, so one thread at a time may use an
 * object.
 */
#include "server/store/postgres_db.h"

#include <poll.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace leaderboard {

namespace {

// libpq's messages span lines; the log keeps one line per event.
std::string OneLine(const std::string& raw) {
    std::string text;
    for (const char c : raw) {
        const bool space = c == '\n' || c == '\t' || c == ' ';
        if (!space) text += c;
        else if (!text.empty() && text.back() != ' ') text += ' ';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

// These limits make the server itself give up on a statement, a lock or an idle transaction.
// PostgreSQL reads the bare numbers as milliseconds, and 0 switches a limit off.
std::string RequestSessionSettings(std::chrono::milliseconds timeout) {
    const std::string ms = std::to_string(timeout.count());
    return "SET statement_timeout = " + ms + "; SET lock_timeout = " + ms +
           "; SET idle_in_transaction_session_timeout = " + ms + ";";
}

PostgresDb::PostgresDb(std::string address, std::chrono::milliseconds timeout, std::vector<PgStatement> statements,
                       std::string session)
    : address_(std::move(address)), timeout_(timeout), statements_(std::move(statements)), session_(std::move(session)) {}

// Parsing stops at the first character that is no digit: "12.5" gives 12. Text without a leading
// number, or a number too large for 64 bits, gives 0. The pointer must not be null.
int64_t PostgresDb::ToInt(const char* text) {
    int64_t value = 0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

// The items a"b and c give {"a\"b","c"}, and no items give {}. Quoting every item keeps commas,
// braces, empty strings and the word NULL as plain text.
std::string PostgresDb::ArrayLiteral(const std::vector<std::string>& items) {
    std::string out = "{";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += '"';
        for (const char c : items[i]) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

// Expects the column in text format, which is what Run requests. The explicit length keeps zero
// bytes, and libpq's buffer has to be released with PQfreemem.
std::string PostgresDb::Bytes(const PGresult* result, int row, int column) {
    size_t length = 0;
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result, row, column)), &length);
    if (!raw) throw StoreError("PostgreSQL: out of memory reading bytes");
    std::string bytes(reinterpret_cast<const char*>(raw), length);
    PQfreemem(raw);
    return bytes;
}

// One deadline covers all the steps. The schema goes before Configure because preparing a
// statement fails when its tables do not exist yet.
void PostgresDb::Open(std::chrono::milliseconds patience, const char* schema) {
    const auto deadline = Clock::now() + patience;
    Connect(deadline);
    if (schema) Expect(Send([&] { return PQsendQuery(conn_, schema); }, deadline), PGRES_COMMAND_OK, "cannot set up the schema");
    Configure(deadline);
}

void PostgresDb::Drop() {
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
}

// A failed transaction still counts, since the server holds it open until it is ended.
bool PostgresDb::InTransaction() const {
    if (!conn_) return false;
    const auto status = PQtransactionStatus(conn_);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

std::string PostgresDb::ErrorText() const { return OneLine(conn_ ? PQerrorMessage(conn_) : "out of memory"); }

// The message is built before Drop, because libpq's error text belongs to the connection.
void PostgresDb::Fail(const std::string& what) {
    const std::string message = "PostgreSQL: " + what + ": " + ErrorText();
    Drop();
    throw StoreError(message);
}

// Dropping on a time-out matters: a late answer left on the connection could be taken for that of
// the next command.
void PostgresDb::WaitSocket(short events, Clock::time_point deadline) {
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            Drop();
            throw StoreError("PostgreSQL did not answer within " + std::to_string(timeout_.count()) + " ms");
        }
        // The socket is asked for each round, as libpq may change it while connecting. With 2500
        // ms left, a silent server is polled for about 1000, 1000 and 500 ms.
        pollfd p{PQsocket(conn_), events, 0};
        const int n = poll(&p, 1, static_cast<int>(std::min<int64_t>(left, 1000)));
        if (n > 0) return;
        if (n < 0 && errno != EINTR) Fail("waiting for the database failed");
    }
}

void PostgresDb::Connect(Clock::time_point deadline) {
    Drop();
    // The address may carry its own options; a dead host fails by our deadline either way.
    const char* keywords[] = {"dbname", nullptr};
    const char* values[] = {address_.c_str(), nullptr};
    // The final 1 lets dbname carry a whole connection string or URI.
    conn_ = PQconnectStartParams(keywords, values, 1);
    if (!conn_ || PQstatus(conn_) == CONNECTION_BAD) {
        const std::string message = "cannot connect to PostgreSQL: " + ErrorText();
        Drop();
        throw StoreError(message);
    }
    // libpq's rule is to wait for writability before the first PQconnectPoll.
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (state != PGRES_POLLING_OK) {
        if (state == PGRES_POLLING_FAILED) {
            const std::string message = "cannot connect to PostgreSQL: " + ErrorText();
            Drop();
            throw StoreError(message);
        }
        try {
            WaitSocket(state == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline);
        } catch (const StoreError&) {
            throw StoreError("cannot connect to PostgreSQL: no answer in time");
        }
        state = PQconnectPoll(conn_);
    }
    // From here on a send may leave data in libpq's buffer, which is why Send flushes.
    PQsetnonblocking(conn_, 1);
    // "relation already exists, skipping" and the like are not worth a log line.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
}

// Settings and prepared statements live in one server session, so this has to follow every
// Connect.
void PostgresDb::Configure(Clock::time_point deadline) {
    if (!session_.empty())
        Expect(Send([&] { return PQsendQuery(conn_, session_.c_str()); }, deadline), PGRES_COMMAND_OK, "cannot set time-outs");
    for (const PgStatement& s : statements_)
        Expect(Send([&] { return PQsendPrepare(conn_, s.name, s.sql, s.params, nullptr); }, deadline), PGRES_COMMAND_OK,
               std::string("cannot prepare ") + s.name);
}

// Reads until PQgetResult returns null, since libpq takes no new command before that. An SQL error
// comes back as a result for the caller to check; only connection failures and time-outs throw.
template <class SendCommand>
PgResult PostgresDb::Send(SendCommand send, Clock::time_point deadline) {
    if (!send()) Fail("cannot send a command");
    while (true) {
        const int flushed = PQflush(conn_);
        if (flushed == 0) break;
        if (flushed < 0) Fail("cannot send a command");
        // Input is read while sending as well: a server blocked on its own output would stop
        // taking ours, and both sides would wait.
        WaitSocket(POLLOUT | POLLIN, deadline);
        if (!PQconsumeInput(conn_)) Fail("the connection failed");
    }
    PgResult last(nullptr, &PQclear);
    while (true) {
        while (PQisBusy(conn_)) {
            WaitSocket(POLLIN, deadline);
            if (!PQconsumeInput(conn_)) Fail("the connection failed");
        }
        PGresult* r = PQgetResult(conn_);
        if (!r) break;
        // Keep the first failure, else the last result.
        const bool failed = last && PQresultStatus(last.get()) == PGRES_FATAL_ERROR;
        if (!failed) last.reset(r);
        else PQclear(r);
    }
    return last;
}

void PostgresDb::Expect(const PgResult& r, ExecStatusType expected, const std::string& what) {
    if (!r || PQresultStatus(r.get()) != expected) {
        const std::string detail = r ? OneLine(PQresultErrorMessage(r.get())) : ErrorText();
        throw StoreError("PostgreSQL: " + what + ": " + detail);
    }
}

PgResult PostgresDb::Run(const char* name, const std::vector<std::string>& values, const std::vector<bool>& binary) {
    const auto deadline = Clock::now() + timeout_;
    std::vector<const char*> texts;
    std::vector<int> lengths, formats;
    for (size_t i = 0; i < values.size(); ++i) {
        texts.push_back(values[i].c_str());
        // Binary values need their length, so zero bytes survive; libpq ignores it for text.
        // `binary` may be shorter than `values`, the rest being text.
        const bool raw = i < binary.size() && binary[i];
        lengths.push_back(raw ? static_cast<int>(values[i].size()) : 0);
        formats.push_back(raw ? 1 : 0);
    }
    const int count = static_cast<int>(values.size());
    // At most two attempts, both within the one deadline. A statement run outside a transaction
    // must bear being executed twice, as the first attempt may have reached the server before the
    // connection broke.
    for (int attempt = 0;; ++attempt) {
        // Inside a transaction a new connection would silently lose it: only outside one.
        const bool mayReconnect = !InTransaction();
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            if (!mayReconnect && conn_) {
                Drop();
                throw StoreError("PostgreSQL: the connection broke inside a transaction");
            }
            Connect(deadline);
            Configure(deadline);
        }
        PgResult r(nullptr, &PQclear);
        try {
            r = Send([&] { return PQsendQueryPrepared(conn_, name, count, texts.data(), lengths.data(), formats.data(), 0); },
                     deadline);
        } catch (const StoreError&) {
            if (mayReconnect && attempt == 0 && Clock::now() < deadline && !conn_) continue;  // it broke, not the clock
            throw;
        }
        if (r && (PQresultStatus(r.get()) == PGRES_TUPLES_OK || PQresultStatus(r.get()) == PGRES_COMMAND_OK)) return r;
        // A lost connection can also show up as a failed result instead of an exception.
        if (mayReconnect && attempt == 0 && PQstatus(conn_) == CONNECTION_BAD) {
            Drop();
            continue;
        }
        // Successful results have returned above, so this throws and ends the loop.
        Expect(r, PGRES_TUPLES_OK, std::string("the ") + name + " query failed");
    }
}

// Only BEGIN may open a new connection; a COMMIT sent on a fresh one would have no transaction to
// commit.
void PostgresDb::Command(const char* sql) {
    const auto deadline = Clock::now() + timeout_;
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        if (std::strcmp(sql, "BEGIN") != 0) {
            Drop();
            throw StoreError("PostgreSQL: the connection broke inside a transaction");
        }
        Connect(deadline);
        Configure(deadline);
    }
    Expect(Send([&] { return PQsendQuery(conn_, sql); }, deadline), PGRES_COMMAND_OK, std::string("cannot ") + sql);
}

// Needs a prepared statement named "ping" that yields one row. It goes through Run, so it can take
// up to the time-out and also restores a dropped connection.
bool PostgresDb::Ping() {
    try {
        return PQntuples(Run("ping", {}).get()) == 1;
    } catch (const StoreError&) {
        return false;
    }
}

}  // namespace leaderboard
