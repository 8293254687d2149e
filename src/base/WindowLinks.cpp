/*
 * One global instance. Its functions start empty, so calling one before the shell sets it throws
 * std::bad_function_call.
 */
#include "WindowLinks.h"

WindowLinks Links;
