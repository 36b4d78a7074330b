// The analytics outbox on the desktop: every event and user property kept durably in SQLite
// with the service's name. What does not depend on the storage is in AnalyticsOutboxShared.cpp.
#include "sdk/analytics/AnalyticsOutbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include <sqlite3.h>

#include "engine/core/Files.h"

namespace Sdk {

namespace {

// Stores analytics records in a SQLite file, one row in events plus one row in parameters for each
// value, numbered by position. The constructor opens the file, sets the connection up and
// completes the schema before other methods can run. Insert writes a record in one transaction;
// ReadEvents then returns records in id order, and RemoveUpTo deletes them by the same ids. These
// methods, Clear and Count hold mutex_ throughout, while Execute takes no lock and relies on its
// caller. Statement finalises its handle on leaving scope, and SQLite failures surface as
// std::runtime_error.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("Analytics outbox: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    // SQLITE_ROW or SQLITE_DONE; throws on anything else.
    int Step() {
        const int result = sqlite3_step(stmt_);
        if (result != SQLITE_ROW && result != SQLITE_DONE) {
            throw std::runtime_error(std::string("Analytics outbox: ") + sqlite3_errmsg(db_));
        }
        return result;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Call it directly on a result, before anything else uses the connection, because sqlite3_errmsg
// describes only the latest call.
void Check(sqlite3* db, int result) {
    if (result != SQLITE_OK) throw std::runtime_error(std::string("Analytics outbox: ") + sqlite3_errmsg(db));
}

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(const std::filesystem::path& file) : file_(file) {
    try {
        if (file.has_parent_path()) Eng::Files::CreateFolders(file.parent_path());
    } catch (const std::exception&) {
        // Opening the database below reports the folder's fault.
    }
    // Made here, readable by the owner only (SQLite gives its journal files the same rights),
    // and never through a link planted under the name.
    const int made = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (made >= 0) ::close(made);
    const int opened = sqlite3_open_v2(file.string().c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                       nullptr);
    if (opened != SQLITE_OK) {
        // SQLite hands back a handle even when opening fails, except when it cannot allocate one.
        // The message belongs to that handle, so it is copied before the close. The destructor
        // does not run after a throwing constructor, hence the close here.
        std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("Analytics outbox " + file.string() + " could not be opened: " + reason);
    }
    try {
        // Another process (the dump tool while the game runs) may hold the lock for a moment.
        sqlite3_busy_timeout(db_, 2000);
        // Write-ahead logging lets another process read while this one writes.
        Execute("PRAGMA journal_mode=WAL");
        // In WAL mode FULL syncs the log at each commit, so a committed event survives a power
        // cut.
        Execute("PRAGMA synchronous=FULL");
        // Enforcement is a per-connection setting. Without it ON DELETE CASCADE does nothing, and
        // removed events would leave their parameters behind.
        Execute("PRAGMA foreign_keys=ON");
        // AUTOINCREMENT never reuses an id, even after deletions, so an id remembered by a reader
        // cannot later denote a different event.
        Execute(
            "CREATE TABLE IF NOT EXISTS events ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " name TEXT NOT NULL,"
            " time_utc_ms INTEGER NOT NULL)");
        // `value` has no declared type, so SQLite keeps each value's own kind: text, real or
        // integer, as it was logged.
        Execute(
            "CREATE TABLE IF NOT EXISTS parameters ("
            " event_id INTEGER NOT NULL REFERENCES events(id) ON DELETE CASCADE,"
            " position INTEGER NOT NULL,"
            " name TEXT NOT NULL,"
            " value,"
            " PRIMARY KEY (event_id, position))");
        UpgradeSchema();
    } catch (const std::exception& error) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("Analytics outbox " + file.string() + " could not be prepared: " + error.what());
    }
}

AnalyticsOutbox::~AnalyticsOutbox() { sqlite3_close(db_); }

void AnalyticsOutbox::Execute(const char* sql) const {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string reason = message != nullptr ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("Analytics outbox: " + reason);
    }
}

// New and old files both pass through here, since the CREATE statement above lists neither
// platform nor kind. Once both columns exist the method changes nothing.
void AnalyticsOutbox::UpgradeSchema() {
    bool hasPlatform = false;
    bool hasKind = false;
    {
        // The inner scope finalises this query before the table it describes is altered. Column 1
        // of each table_info row is the column's name.
        Statement columns(db_, "PRAGMA table_info(events)");
        while (columns.Step() == SQLITE_ROW) {
            const std::string column = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1));
            hasPlatform = hasPlatform || column == "platform";
            hasKind = hasKind || column == "kind";
        }
    }
    if (!hasPlatform) {
        // SQLite accepts a new NOT NULL column only with a non-null default, which existing rows
        // then take. The default cannot be a bound parameter, so it is spliced into the text.
        Execute((std::string("ALTER TABLE events ADD COLUMN platform TEXT NOT NULL DEFAULT '") + LegacyPlatform +
                 "'")
                    .c_str());
    }
    if (!hasKind) Execute("ALTER TABLE events ADD COLUMN kind TEXT NOT NULL DEFAULT 'event'");
}

std::int64_t AnalyticsOutbox::Insert(const std::string& platform, RecordKind kind, const std::string& name,
                                     const std::vector<AnalyticsParameter>& parameters,
                                     std::chrono::system_clock::time_point timeUtc) {
    if (platform.empty()) throw std::invalid_argument("An analytics record needs the name of its platform");
    std::lock_guard lock(mutex_);
    // Takes the write lock at once, so waiting for another process happens here and not halfway
    // through the record. It stands outside the try because a failed BEGIN leaves nothing to roll
    // back.
    Execute("BEGIN IMMEDIATE");
    try {
        Statement insertEvent(db_, "INSERT INTO events (platform, kind, name, time_utc_ms) VALUES (?1, ?2, ?3, ?4)");
        Check(db_, sqlite3_bind_text(insertEvent.get(), 1, platform.c_str(), static_cast<int>(platform.size()),
                                     SQLITE_TRANSIENT));
        Check(db_, sqlite3_bind_text(insertEvent.get(), 2, ToString(kind), -1, SQLITE_STATIC));
        Check(db_, sqlite3_bind_text(insertEvent.get(), 3, name.c_str(), static_cast<int>(name.size()),
                                     SQLITE_TRANSIENT));
        Check(db_, sqlite3_bind_int64(insertEvent.get(), 4, ToUnixMillis(timeUtc)));
        insertEvent.Step();
        // Must be read before the parameters are inserted, as their rows have rowids too and would
        // replace this value.
        const std::int64_t id = sqlite3_last_insert_rowid(db_);

        Statement insertParameter(db_,
                                  "INSERT INTO parameters (event_id, position, name, value) VALUES (?1, ?2, ?3, ?4)");
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const AnalyticsParameter& parameter = parameters[i];
            sqlite3_stmt* stmt = insertParameter.get();
            // A stepped statement must be reset before it can be bound again. Old bindings survive
            // a reset, so all four are set on each pass.
            Check(db_, sqlite3_reset(stmt));
            Check(db_, sqlite3_bind_int64(stmt, 1, id));
            Check(db_, sqlite3_bind_int64(stmt, 2, static_cast<std::int64_t>(i)));
            Check(db_, sqlite3_bind_text(stmt, 3, parameter.name.c_str(),
                                         static_cast<int>(parameter.name.size()), SQLITE_TRANSIENT));
            if (const auto* text = std::get_if<std::string>(&parameter.value)) {
                Check(db_, sqlite3_bind_text(stmt, 4, text->c_str(), static_cast<int>(text->size()),
                                             SQLITE_TRANSIENT));
            } else if (const auto* real = std::get_if<double>(&parameter.value)) {
                Check(db_, sqlite3_bind_double(stmt, 4, *real));
            } else {
                Check(db_, sqlite3_bind_int64(stmt, 4, std::get<std::int64_t>(parameter.value)));
            }
            insertParameter.Step();
        }
        Execute("COMMIT");
        return id;
    } catch (...) {
        // A failing rollback is swallowed so that the caller gets the original error. Both
        // statements are already finalised by now.
        try {
            Execute("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

// afterId is exclusive, so passing the last id received fetches the next batch: with ids 1 to 5,
// afterId 2 and limit 2 give 3 and 4. Ids start at 1, so 0 reads from the beginning.
std::vector<AnalyticsEvent> AnalyticsOutbox::ReadEvents(std::int64_t afterId,
                                                        std::optional<std::size_t> limit) const {
    std::lock_guard lock(mutex_);
    std::vector<AnalyticsEvent> events;
    Statement selectEvents(db_,
                           "SELECT id, platform, kind, name, time_utc_ms FROM events WHERE id > ?1 ORDER BY id "
                           "LIMIT ?2");
    Check(db_, sqlite3_bind_int64(selectEvents.get(), 1, afterId));
    // SQLite treats a negative LIMIT as no limit, whereas a limit of 0 returns nothing.
    Check(db_, sqlite3_bind_int64(selectEvents.get(), 2, limit ? static_cast<std::int64_t>(*limit) : -1));
    while (selectEvents.Step() == SQLITE_ROW) {
        AnalyticsEvent event;
        event.id = sqlite3_column_int64(selectEvents.get(), 0);
        event.platform = reinterpret_cast<const char*>(sqlite3_column_text(selectEvents.get(), 1));
        event.kind = RecordKindFromString(std::string(reinterpret_cast<const char*>(sqlite3_column_text(selectEvents.get(), 2))));
        event.name = reinterpret_cast<const char*>(sqlite3_column_text(selectEvents.get(), 3));
        event.timeUtc = std::chrono::system_clock::time_point(
            std::chrono::milliseconds(sqlite3_column_int64(selectEvents.get(), 4)));
        events.push_back(std::move(event));
    }
    // One prepared query is rerun for each event, and ordering by position restores the order in
    // which the parameters were logged.
    Statement selectParameters(db_,
                               "SELECT name, value FROM parameters WHERE event_id = ?1 ORDER BY position");
    for (AnalyticsEvent& event : events) {
        sqlite3_stmt* stmt = selectParameters.get();
        Check(db_, sqlite3_reset(stmt));
        Check(db_, sqlite3_bind_int64(stmt, 1, event.id));
        while (selectParameters.Step() == SQLITE_ROW) {
            AnalyticsParameter parameter;
            parameter.name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            switch (sqlite3_column_type(stmt, 1)) {
                case SQLITE_INTEGER: parameter.value = static_cast<std::int64_t>(sqlite3_column_int64(stmt, 1)); break;
                case SQLITE_FLOAT: parameter.value = sqlite3_column_double(stmt, 1); break;
                // SQLite stores a NaN bound as a double as NULL, so such a value comes back as
                // empty text.
                case SQLITE_NULL: parameter.value = std::string(); break;
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                    // The byte count keeps text with embedded zero bytes whole. It is asked for
                    // after sqlite3_column_text, which may convert the value.
                    parameter.value = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
                }
            }
            event.parameters.push_back(std::move(parameter));
        }
    }
    return events;
}

// Inclusive: passing the last id read drops that batch and leaves newer events alone. The cascade
// removes their parameters.
void AnalyticsOutbox::RemoveUpTo(std::int64_t id) {
    std::lock_guard lock(mutex_);
    Statement remove(db_, "DELETE FROM events WHERE id <= ?1");
    Check(db_, sqlite3_bind_int64(remove.get(), 1, id));
    remove.Step();
}

void AnalyticsOutbox::Clear() {
    std::lock_guard lock(mutex_);
    // The AUTOINCREMENT counter is kept, so after clearing ids 1 to 3 the next event gets 4.
    Execute("DELETE FROM events");
}

std::size_t AnalyticsOutbox::Count() const {
    std::lock_guard lock(mutex_);
    Statement count(db_, "SELECT COUNT(*) FROM events");
    // COUNT yields one row even for an empty table, so the result needs no check.
    count.Step();
    return static_cast<std::size_t>(sqlite3_column_int64(count.get(), 0));
}

}  // namespace Sdk
