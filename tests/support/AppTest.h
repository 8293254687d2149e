#pragma once

#include "MessageRecorder.h"
#include "ModalScript.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

// A test of the program against a fresh database: the data module connected to it, every window
// created as at start-up, messages recorded and modal windows scripted.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<MessageRecorder> messages;
    std::unique_ptr<ModalScript> modal;
};
