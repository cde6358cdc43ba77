// Placeholder compiled until the PostgreSQL cluster fixture lands.
