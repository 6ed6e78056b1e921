include 'nosuch.h'
