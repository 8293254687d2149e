#pragma once

// The program's build as the version row keeps it, read from the compile texts the build fixes
// into the program (BuildStamp.h).

// "Mar  5 2024" -> 20240305 (year × 10000 + month × 100 + day); 0 for a text of another form.
int BuildDateNumber(const char* compileDate);

// "09:07:05" -> 32825 (seconds since midnight); 0 for a text of another form.
int BuildTimeNumber(const char* compileTime);

// Whether the build (date, time) is later than the recorded one: the date decides first.
bool IsLaterBuild(int date, int time, int thanDate, int thanTime);
