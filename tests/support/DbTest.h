#pragma once

#include "TestDatabase.h"
#include "platform/data/Connection.h"

#include <gtest/gtest.h>
#include <memory>

// A test of the data layer against a fresh database: one open connection of the program's kind.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = std::make_unique<TestDatabase>();
        connection = std::make_unique<db::Connection>();
        connection->setConnectionString(database->connectionString());
        connection->setSessionStatements({QStringLiteral("SET DateStyle TO 'ISO, DMY'")});
        connection->open();
    }
    void TearDown() override
    {
        connection.reset();
        database.reset();
    }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<db::Connection> connection;
};
