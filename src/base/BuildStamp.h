#pragma once

// The compile date and time texts the build fixes into the program: "Mar  5 2024" (two blanks
// before a one-digit day) and "09:07:05".
const char* BuildDateText();
const char* BuildTimeText();
