// The portal and the end screens.
#pragma once

void portal_opening();
void closed_portal();
void end_screens();  // `game` 8
