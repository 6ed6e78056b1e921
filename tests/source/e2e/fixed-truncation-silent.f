! Without -Wline-truncation fixed-form columns past the width vanish silently.
      PROGRAM FIXED
      CONTINUE                                                          ))
      END
