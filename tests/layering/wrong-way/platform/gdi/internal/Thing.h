// A layer's own class: its own sources and the layers above include it.
#pragma once
