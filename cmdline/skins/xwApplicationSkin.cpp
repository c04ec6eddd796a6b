#include "skins/xwApplicationSkin.h"

xwApplicationSkin::xwApplicationSkin() = default;

xwApplicationSkin::~xwApplicationSkin() = default;

void xwApplicationSkin::run()
{
}
