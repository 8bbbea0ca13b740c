#pragma once

#include "core/Variant.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace kordel::nuvo {

// The SQL dialects the engine speaks. The SQL is the same for both except
// where a name below says otherwise.
enum class Dialect { SQLite, PostgreSQL };

// Where a database lives: a SQLite file, or a PostgreSQL database reached
// through a server address or a socket folder.
struct DatabaseAddress {
  Dialect dialect = Dialect::SQLite;
  QString file;     // SQLite
  QString host;     // PostgreSQL: a host name, or a folder holding the socket
  int port = 5432;  // PostgreSQL
  QString database; // PostgreSQL
  QString user;     // PostgreSQL
  QString password; // PostgreSQL
  // PostgreSQL: how long to wait for the server to take the connection,
  // and for one statement, in seconds; 0 waits without end. From the
  // address's connect_timeout and statement_timeout, else these defaults.
  int connectTimeout = 15;
  int statementTimeout = 600;

  // Reads "postgresql://user:password@host:port/database" (the host may be
  // given as "?host=/socket/folder"; "&connect_timeout=S" and
  // "&statement_timeout=S" set the waits), or any other text as a SQLite
  // file.
  static DatabaseAddress parse(const QString &text);
  // The two name strings of a database: where it lives and its name.
  QString location() const;
  QString name() const;
};

// How a connection uses its database. Only Create makes a SQLite file;
// the others refuse a file that is missing, empty or no SQLite database.
enum class OpenMode {
  // Makes the file when it is not there, and leaves the journal mode as
  // it is (a new file keeps its rollback journal, so that the file alone
  // holds every commit).
  Create,
  // Reads and writes an existing database; raises 70 when the file or its
  // folder cannot be written.
  ReadWrite,
  // Never writes the database: a read-only file or folder serves, and a
  // statement that would write is refused with 70.
  ReadOnly,
};

// Why the SQLite file of the address cannot be written by this process
// ("the file is read-only", ...); "" when it can, and for PostgreSQL.
QString whyNotWritable(const DatabaseAddress &address);

// How many statements a connection has run, for tests and benchmarks.
struct StatementCounters {
  int statements = 0; // everything sent to the database
  int selects = 0;    // queries that return rows
};

// One open connection. Every failure of the driver becomes an Error with
// number 5 naming the statement; the connection closes with the object.
// Opening raises 53 for a SQLite file that is not there and 321 for one
// that is empty or no database, unless the mode is Create.
class SqlConnection {
public:
  explicit SqlConnection(const DatabaseAddress &address, OpenMode mode = OpenMode::ReadWrite);
  ~SqlConnection();
  SqlConnection(const SqlConnection &) = delete;
  SqlConnection &operator=(const SqlConnection &) = delete;

  Dialect dialect() const { return address_.dialect; }
  const DatabaseAddress &address() const { return address_; }
  bool readOnly() const { return mode_ == OpenMode::ReadOnly; }
  QSqlDatabase &database() { return db_; }

  // Runs a statement without result rows.
  void exec(const QString &sql, const QVariantList &params = {});
  // Prepares and runs a query; the caller walks its rows. forwardOnly
  // queries read fastest.
  QSqlQuery select(const QString &sql, const QVariantList &params = {});
  // A statement prepared once and run many times with execPrepared.
  QSqlQuery prepare(const QString &sql);
  void execPrepared(QSqlQuery &query, const QVariantList &params);
  // The first column of the first row, or an invalid QVariant.
  QVariant scalar(const QString &sql, const QVariantList &params = {});

  const StatementCounters &counters() const { return counters_; }
  void resetCounters() { counters_ = {}; }

  // Switches a SQLite database to write-ahead logging, so that readers
  // need not wait for a writer. A change of the file, left to the caller
  // that knows the file is a database of ours.
  void useWriteAheadLog();

  // Nested calls join the outer transaction.
  void begin();
  void commit();
  void rollback();
  bool inTransaction() const { return depth_ > 0; }

  // The column type of binary data.
  QString blobType() const;
  // A name quoted for SQL; names must be simple identifiers.
  static QString quote(const QString &name);

private:
  QSqlQuery run(const QString &sql, const QVariantList &params, bool forwardOnly);
  // Opens the database with the driver's options; raises when it cannot.
  void open(const QString &options);
  // Whether a first read of a SQLite database succeeds.
  bool readable();
  [[noreturn]] void raiseStatementError(const QSqlError &error, const QString &sql);

  DatabaseAddress address_;
  OpenMode mode_;
  QString connectionName_;
  QSqlDatabase db_;
  StatementCounters counters_;
  int depth_ = 0;
  bool failed_ = false;
};

// A transaction that rolls back unless committed, so that a failing write
// leaves nothing behind.
class Transaction {
public:
  explicit Transaction(SqlConnection &connection);
  ~Transaction();
  Transaction(const Transaction &) = delete;
  Transaction &operator=(const Transaction &) = delete;
  void commit();

private:
  SqlConnection &connection_;
  bool done_ = false;
};

} // namespace kordel::nuvo
