#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Where a records store lives: a SQLite file (a station's own database) or a PostgreSQL server
// shared by the stations of a line. A plain value, parsed from "config.records.url" or the
// --records option.
class RecordsLocation {
    Q_DECLARE_TR_FUNCTIONS(RecordsLocation)

public:
    enum class Kind { None, Sqlite, Postgres };

    Kind kind = Kind::None;
    QString path;  // SQLite: the database file
    // PostgreSQL: a host name or address, or a Unix-socket directory (begins with "/").
    QString host;
    int port = -1;  // -1: the server's default
    QString user;
    QString password;
    QString database;
    // Further connection settings of the URL's query ("sslmode=require"), passed on as given.
    QStringList options;

    static RecordsLocation sqlite(const QString& path);
    // "postgresql://user[:password]@host[:port]/database" (also "postgres://"); the host may be
    // a percent-encoded socket directory ("%2Frun%2Fpostgresql") or come as "?host=/dir", and
    // "?user=", "?port=", "?password=", "?dbname=" override the parts before them; other settings
    // ("?sslmode=require") go to the server's client library. Any other text is a SQLite file
    // ("sqlite:" in front is allowed). Empty text gives Kind::None.
    static RecordsLocation parse(const QString& text, QString* error);

    bool isServer() const { return kind == Kind::Postgres; }
    bool isSet() const { return kind != Kind::None; }
    // For messages and logs: the location without its password.
    QString display() const;

    bool operator==(const RecordsLocation& other) const;
    bool operator!=(const RecordsLocation& other) const { return !(*this == other); }
};
