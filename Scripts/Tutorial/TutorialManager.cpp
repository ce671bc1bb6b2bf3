#include "Scripts/Tutorial/TutorialManager.h"
