#include "Forms.h"

void CreateForms()
{
}

void DestroyForms()
{
}
