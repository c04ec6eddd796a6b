/*
 * Defines the shared factory pointer, null until a factory is installed.
 */
#include "controllers/xwIPAMWindowFactory.h"

xwIPAMWindowFactory* xwIPAMWindowFactory::sFactory = nullptr;
