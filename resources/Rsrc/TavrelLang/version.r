# The application's texts by language. Its version keeps it a file with a type until they come.
'vers' 3 lang fr {
    numbers 1 0 0x80 0
    country 2
    short "1.0"
    long "1.0, textes français"
}

'vers' 3 lang us {
    numbers 1 0 0x80 0
    country 0
    short "1.0"
    long "1.0, English texts"
}
