// The build texts of the program under test: fixed, and changed by tests that play another build.
#include "TestBuildStamp.h"

#include "base/BuildStamp.h"

#include <string>

namespace {

std::string dateText = "Mar  5 2024";
std::string timeText = "09:07:05";

}  // namespace

void SetTestBuildStamp(const char* date, const char* time)
{
    dateText = date;
    timeText = time;
}

const char* BuildDateText()
{
    return dateText.c_str();
}

const char* BuildTimeText()
{
    return timeText.c_str();
}
