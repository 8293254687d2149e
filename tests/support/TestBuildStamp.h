#pragma once

// Sets the compile date and time texts the program under test reports ("Mar  5 2024", "09:07:05").
void SetTestBuildStamp(const char* date, const char* time);
