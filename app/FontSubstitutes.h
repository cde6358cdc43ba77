#pragma once
// Stand-ins for the Windows fonts the windows ask for, so that texts keep
// roughly the width they were laid out for.
void AddFontSubstitutes();
