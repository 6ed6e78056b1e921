ZOR module created on Mon Jan  1 00:00:00 2024 from old.f90
If you edit this, you'll get what you deserve.
module-version 7
(() () () () () () () () () () () () () () () () () () () () ())
