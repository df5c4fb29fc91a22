#include "newhero.h"

char elo = 0;
int jol = 1;
char wybor = 0;
int decyzja = 1;
int loj = 1, rep = 1, per = 1;
char wybor2 = 0;

// Not built yet.
void nickname_prompt() {}
void class_menu() {}
void class_card() {}
