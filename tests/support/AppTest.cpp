/*
 * Builds each test's world in order (database, message recorder, modal script, the data module
 * connected to the database, then the forms) and takes it down in reverse, with the forms going
 * before the data module.
 */
#include "AppTest.h"

#include "app/Forms.h"
#include "base/Unit6.h"
#include "platform/ui/Application.h"

void AppTest::SetUp()
{
    db = std::make_unique<TestDatabase>();
    messages = std::make_unique<MessageRecorder>();
    modal = std::make_unique<ModalScript>();
    ui::clearTerminationRequest();
    DataModule6 = new TDataModule6();
    DataModule6->OpenConnection(db->address());
    CreateForms();
}

void AppTest::TearDown()
{
    modal.reset();  // reports steps never used
    DestroyForms();
    delete DataModule6;
    DataModule6 = nullptr;
    messages.reset();
    db.reset();
}
