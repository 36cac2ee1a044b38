#pragma once
// The database schema as a list of numbered migrations, one list for SQLite and PostgreSQL.
// A database records the migrations it has had (table schema_migrations); the server brings it
// up to date when it starts, and refuses a database whose version is newer than it knows.
//
// Adding a migration: append an entry to the list in Schema.cpp with the next number, its SQL for
// SQLite and for PostgreSQL (the same statements where the dialects agree), and never change an
// entry that has landed: databases out there have already run it.
#include <vector>

#include "Db.h"

namespace gameserver::db {

struct Migration {
    int version;
    const char* description;
    const char* sqlite;
    const char* postgres;
};

const std::vector<Migration>& Migrations();
int LatestVersion();
// The version the database is at (0: a fresh one); throws Error.
int SchemaVersion(Connection& c);
// Runs the missing migrations in one transaction (several server processes starting at once take
// turns); throws Error, also for a database newer than this server.
void Migrate(Connection& c);

}  // namespace gameserver::db
