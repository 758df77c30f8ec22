# The version shown by the program: the short version string of 'vers' 1.
'vers' 1 lang fr {
    numbers 1 0 0x80 0
    country 2
    short "1.0"
    long "1.0, version française"
}

'vers' 1 lang us {
    numbers 1 0 0x80 0
    country 0
    short "1.0"
    long "1.0, English version"
}
