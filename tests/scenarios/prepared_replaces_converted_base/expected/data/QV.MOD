ancien MOD
